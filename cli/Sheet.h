// The sheet command: one record sheet, or a lance sheet of four design files, to PDF, PNG or SVG.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

namespace kestrel::cli {

struct SheetRequest {
    QStringList Files; // one, or four for a lance sheet (slot k is file k)
    QString Output;    // .pdf, .png or .svg
    bool InkSaver = false;
    int Dpi = 300;
    bool A4 = false; // else Letter
};

// Exit status of a sheet whose output could not be written.
constexpr int WriteFailed = 3;

// Loads the files and writes the page; the slots' messages go to err. Exit status: as check
// (0 all valid, 1 one invalid, 2 one cannot be opened), or WriteFailed. A single sheet whose
// file is unreadable or invalid writes nothing; a lance sheet is always written, a failing slot
// showing what the working design holds (unreadable) or the blank 3025 design (invalid).
// Needs a QGuiApplication with the shipped fonts set up.
int RunSheet(const SheetRequest& request, std::FILE* err);

} // namespace kestrel::cli
