// The check command: loads design files as the editor does and describes each one as a line
// of JSON.
#pragma once

#include "files/DesignFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrel::cli {

struct CheckedFile {
    Validation Result; // LoadDesign's result
    std::string Json;
};

CheckedFile CheckFile(const std::string& path);
// Writes one line per file to out. Exit status: 0 all valid, 1 one invalid, 2 one unreadable.
int RunCheck(const std::vector<std::string>& paths, std::FILE* out);

} // namespace kestrel::cli
