// What the editor's drags have in common: the state of a drag over a list, the drag's format,
// and starting one.
#pragma once

class QByteArray;
class QMimeData;
class QWidget;

namespace kestrel {

enum DragState { DragEnter, DragLeave, DragMove };

// The format of the editor's drags. A drag carries no item of its own: the form keeps what is
// being dragged, and the lists take only drags of this format that this program started.
inline constexpr const char* DragMimeType = "application/x-kestrel-drag";

// What this program's drags carry in their format: a token of its own, so that a drag from the
// editor of another program, which the form here knows nothing of, is refused.
const QByteArray& DragToken();
// Whether data is a drag this program started.
bool OwnDrag(const QMimeData* data);

// Runs a drag of the editor's format from source until it is dropped or given up.
void RunDrag(QWidget* source);

} // namespace kestrel
