// The editor's message log: the last 100 messages, newest last.
#include "editor/MessageBox.h"

#include "editor/widgets/LineList.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace kestrel {

void TMessageBox::Add(const char* format, ...) {
    char buffer[BufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    if (LineCount == MaxLines) {
        if (Target != nullptr && Target->Count() > 0) Target->RemoveLine(0);
        for (int32_t i = 1; i < MaxLines; ++i)
            Lines[i - 1] = std::move(Lines[i]);
    } else {
        ++LineCount;
    }
    Lines[LineCount - 1] = std::string(buffer);
    if (Target == nullptr) return;

    // The empty line left by the previous message makes room for this one.
    if (Target->Count() > 0) Target->RemoveLine(Target->Count() - 1);
    Target->AddLine(QString::fromLatin1(buffer));
    Target->AddLine(QString());
    Target->SetTopIndex(Target->Count() - 1);
}

} // namespace kestrel
