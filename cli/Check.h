// The check command: loads design files as the editor does and describes each one as a line
// of JSON.
#pragma once

#include "CommandLine.h"
#include "files/DesignFile.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::cli {

constexpr int OutputError = 74;
// More threads than this would only wait on one another and on the disk.
constexpr int MaxJobs = 1024;

// The usage problems of a check.
inline constexpr const char* NoFilesProblem = "check needs at least one FILE";
std::string JobsProblem(); // -j out of its range, or not a number

struct CheckedFile {
    Validation Result; // LoadDesign's result
    std::string Json;
};

CheckedFile CheckFile(const std::string& path);
// A file's share of the exit status of check and sheet, the worst file's counting: 0 valid,
// 1 invalid, 2 cannot be opened.
int FileStatus(Validation result);

// The number of files checked at once when the command line does not say: the cores this
// process may run on.
int DefaultJobs();
// The command line's -j (digits only, no sign and no blanks), DefaultJobs() when it has none;
// none when it is no number from 1 to MaxJobs (JobsProblem()).
std::optional<int> ReadJobs(const CommandLine& line);
// Writes one line per file to out, in the order of paths, checking up to jobs files at once.
// Exit status: 0 all valid, 1 one invalid, 2 one unreadable, OutputError when out could not
// be written (a message on stderr says so). The paths are views, of the command line's own
// words for instance: copying many thousands of names first would be work that no thread
// shares.
int RunCheck(const std::vector<std::string_view>& paths, std::FILE* out, int jobs = 1);

// The check command of a command line read by ReadCommandLine: -j, then the files to out.
int RunCheckCommand(const CommandLine& line, std::FILE* out);

} // namespace kestrel::cli
