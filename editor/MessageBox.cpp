#include "editor/MessageBox.h"

#include <QListWidget>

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
        if (Target != nullptr && Target->count() > 0) delete Target->takeItem(0);
        for (int32_t i = 1; i < MaxLines; ++i)
            Lines[i - 1] = std::move(Lines[i]);
    } else {
        ++LineCount;
    }
    Lines[LineCount - 1] = std::string(buffer);
    if (Target == nullptr) return;

    // The empty line left by the previous message makes room for this one.
    if (Target->count() > 0) delete Target->takeItem(Target->count() - 1);
    Target->addItem(QString::fromLatin1(buffer));
    Target->addItem(QString());
    Target->scrollToItem(Target->item(Target->count() - 1), QAbstractItemView::PositionAtTop);
}

} // namespace kestrel
