// The sheet command.
#include "Sheet.h"

#include "Check.h"
#include "files/DesignFile.h"
#include "qtshared/SaveFile.h"
#include "sheets/qt/SheetFile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::cli {

namespace {

void Report(std::FILE* err, int slot, const std::string& path, const std::string& text) {
    std::fprintf(err, "kestrel-cli: slot %d (%s): %s\n", slot, path.c_str(), text.c_str());
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::optional<SheetFormat> FormatNamed(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "pdf") return SheetFormat::Pdf;
    if (lower == "png") return SheetFormat::Png;
    if (lower == "svg") return SheetFormat::Svg;
    return std::nullopt;
}

// The extension of the file's name, after its last dot; empty when there is none.
std::string_view Extension(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

// The page's bytes to standard output or OUT: an empty text, or why they are not there.
std::string WriteOut(const SheetRequest& request, const QByteArray& bytes) {
    if (request.Output == "-") {
        const QString refusal = RefuseKeptOutput(STDOUT_FILENO, request.Files);
        if (!refusal.isEmpty()) return refusal.toLocal8Bit().toStdString();
        std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) return std::strerror(errno);
        return {};
    }
    SaveRules rules;
    rules.ThroughLink = true;
    rules.Keep = request.Files;
    return SaveBytes(request.Output, bytes, rules).toLocal8Bit().toStdString();
}

} // namespace

std::string CannotOpenText(const std::vector<LoadReport>& reports) {
    return NothingAtPath(reports) ? "File does not exist"
                                  : "Could not load: " + reports.front().Text;
}

std::optional<QPageSize::PageSizeId> ReadPaper(const CommandLine& line) {
    const std::string paper = Lower(line.Value("paper").value_or("letter"));
    if (paper == "letter") return QPageSize::Letter;
    if (paper == "a4") return QPageSize::A4;
    return std::nullopt;
}

std::optional<SheetRequest> ReadSheetRequest(const CommandLine& line, std::string& problem) {
    SheetRequest request;
    request.Files.assign(line.Files.begin(), line.Files.end());
    if (request.Files.size() != 1 && request.Files.size() != 4) {
        problem = "sheet needs one FILE, or four for a lance sheet";
        return std::nullopt;
    }
    const std::optional<std::string_view> output = line.Value("output");
    if (!output || output->empty()) {
        problem = "sheet needs -o OUT";
        return std::nullopt;
    }
    request.Output = *output;
    const std::optional<std::string_view> format = line.Value("format");
    const std::optional<SheetFormat> kind = format ? FormatNamed(*format)
                                            : request.Output == "-"
                                                ? std::nullopt
                                                : FormatNamed(Extension(request.Output));
    if (!kind) {
        problem = format                  ? "--format takes pdf, png or svg"
                  : request.Output == "-" ? "-o - needs --format pdf, png or svg"
                                          : "OUT must end in .pdf, .png or .svg, or --format must "
                                            "name the format";
        return std::nullopt;
    }
    request.Format = *kind;
    if (const std::optional<std::string_view> dpi = line.Value("dpi")) {
        const std::optional<int> n = WholeNumber(*dpi, 50, 1200);
        if (!n) {
            problem = "--dpi takes a whole number from 50 to 1200";
            return std::nullopt;
        }
        request.Dpi = *n;
    }
    const std::optional<QPageSize::PageSizeId> paper = ReadPaper(line);
    if (!paper) {
        problem = PaperProblem;
        return std::nullopt;
    }
    request.A4 = *paper == QPageSize::A4;
    request.InkSaver = line.Has("ink-saver");
    return request;
}

int RunSheet(const SheetRequest& request, std::FILE* err) {
    int status = 0;
    SheetPage page;
    page.InkSaver = request.InkSaver;
    // Each file loads into the same working design, as a lance print in the editor does.
    MechDesign working{};
    NewDesign(working, TechIS, ForLoading::No);
    for (size_t k = 0; k < request.Files.size(); ++k) {
        const std::string& path = request.Files[k];
        const int slot = static_cast<int>(k) + 1;
        std::vector<LoadReport> reports;
        const Validation result = LoadDesign(working, path, reports);
        status = std::max(status, FileStatus(result));
        if (result == Validation::CannotOpen) {
            Report(err, slot, path, CannotOpenText(reports));
            page.Designs.push_back(working);
            continue;
        }
        for (const LoadReport& report : reports)
            Report(err, slot, path, report.Caption + ": " + report.Text);
        if (IsInvalid(result)) {
            Report(err, slot, path,
                   "Invalid Mech: " + path + " (" + ValidationMessage(result) + ")");
            NewDesign(working, Tech3025, ForLoading::No);
        }
        page.Designs.push_back(working);
    }
    if (request.Files.size() == 1 && status != 0) {
        std::fprintf(err, "kestrel-cli: nothing was written\n");
        return status;
    }

    PageSetup setup;
    setup.Dpi = request.Dpi;
    setup.Paper = request.A4 ? QPageSize::A4 : QPageSize::Letter;
    QString drawing;
    const QByteArray bytes = RenderSheetPage(request.Format, page, setup, drawing);
    const std::string problem =
        drawing.isEmpty() ? WriteOut(request, bytes) : drawing.toLocal8Bit().toStdString();
    if (!problem.empty()) {
        std::fprintf(err, "kestrel-cli: could not write %s: %s; nothing was written\n",
                     request.Output == "-" ? "to the standard output" : request.Output.c_str(),
                     problem.c_str());
        return WriteFailed;
    }
    return status;
}

} // namespace kestrel::cli
