// The editor's message log: the last 100 messages, shown in a list with one empty line after
// the newest.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {

class LineList;

class TMessageBox {
  public:
    static constexpr int32_t MaxLines = 100;
    static constexpr int32_t BufferSize = 4096;

    TMessageBox() = default;
    TMessageBox(const TMessageBox&) = delete;
    TMessageBox& operator=(const TMessageBox&) = delete;

    void SetListBox(LineList* list) { Target = list; }
    // One message per call, printf-style; a message longer than 4095 characters is cut.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Stored messages, oldest first; entries at and beyond LineCount are empty.
    std::array<std::optional<std::string>, MaxLines> Lines;
    int32_t LineCount = 0;
    LineList* Target = nullptr; // not owned
};

} // namespace kestrel
