// The book command: the record sheets of many design files, one sheet or one lance of four a
// page, in one PDF document.
#pragma once

#include "CommandLine.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::cli {

struct BookRequest {
    std::vector<std::string> Sources; // files and folders, the system's bytes, in order
    std::string Output;               // "-" for standard output
    bool Lance = false;
    bool InkSaver = false;
    bool A4 = false; // else Letter
    int Jobs = 1;
    bool Progress = false; // the progress line on err
};

// The request of a book command line, or the usage problem that stops it.
std::optional<BookRequest> ReadBookRequest(const CommandLine& line, std::string& problem);

// The design files of the sources in order: a folder stands for its .mch files in the order of
// their names' bytes. A folder that cannot be read is told on err and counts as a file that
// cannot be opened (status 2).
std::vector<std::string> BookFiles(const std::vector<std::string>& sources, std::FILE* err,
                                   int& status);

// The PDF's title: the first source's name, a file's without its .mch.
std::string BookTitle(const std::vector<std::string>& sources);

// Draws the book and writes it to the request's output through the checked save. A file that
// cannot be opened or is invalid gets no page and a line on err. Exit status: as check (0 all
// valid, 1 one invalid, 2 one cannot be opened), or WriteFailed (3) when OUT could not be
// written or there was no page to write; OUT is then left as it was. Needs a QGuiApplication
// with the shipped fonts set up.
int RunBook(const BookRequest& request, std::FILE* err);

} // namespace kestrel::cli
