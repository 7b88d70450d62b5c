// The sheet command: one record sheet, or a lance sheet of four design files, to PDF, PNG or SVG.
#pragma once

#include "CommandLine.h"
#include "files/DesignFile.h"
#include "sheets/qt/SheetPage.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::cli {

struct SheetRequest {
    std::vector<std::string> Files; // one, or four for a lance sheet (slot k is file k)
    std::string Output;             // the system's bytes; "-" for standard output
    SheetFormat Format = SheetFormat::Pdf;
    bool InkSaver = false;
    int Dpi = 300;
    bool A4 = false; // else Letter
};

// Exit status of a sheet whose output could not be written.
constexpr int WriteFailed = 3;

// Why a design file LoadDesign could not open gets no sheet, for a line on standard error.
std::string CannotOpenText(const std::vector<LoadReport>& reports);

// The command line's --paper, letter (the default) or a4 in any case; none for another name.
std::optional<QPageSize::PageSizeId> ReadPaper(const CommandLine& line);
inline constexpr const char* PaperProblem = "--paper takes letter or a4";

// The request of a sheet command line, or the usage problem that stops it.
std::optional<SheetRequest> ReadSheetRequest(const CommandLine& line, std::string& problem);

// Loads the files and writes the page; the slots' messages go to err. Exit status: as check
// (0 all valid, 1 one invalid, 2 one cannot be opened), or WriteFailed. A single sheet whose
// file is unreadable or invalid writes nothing; a lance sheet is always written, a failing slot
// showing what the working design holds (unreadable) or the blank 3025 design (invalid). OUT
// is never one of the files, and is replaced only when it is a regular file, a link to one or
// a new name. Needs a QGuiApplication with the shipped fonts set up.
int RunSheet(const SheetRequest& request, std::FILE* err);

} // namespace kestrel::cli
