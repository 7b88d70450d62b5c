// The check command: loads design files as the editor does and describes each one as a line
// of JSON.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrel::cli {

struct CheckedFile {
    int32_t Result; // LoadDesign's result: -1, or 0..7
    std::string Json;
};

CheckedFile CheckFile(const std::string& path);
// Writes one line per file to out. Exit status: 0 all valid, 1 one invalid, 2 one unreadable.
int RunCheck(const std::vector<std::string>& paths, std::FILE* out);

} // namespace kestrel::cli
