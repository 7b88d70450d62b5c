// What the editor's drags have in common: the state of a drag over a list, the drag's format,
// and starting one.
#pragma once

class QWidget;

namespace kestrel {

enum DragState { DragEnter, DragLeave, DragMove };

// The format of the editor's drags. A drag carries no data of its own: the form keeps what is
// being dragged, and the lists take only drags of this format.
inline constexpr const char* DragMimeType = "application/x-kestrel-drag";

// Runs a drag of the editor's format from source until it is dropped or given up.
void RunDrag(QWidget* source);

} // namespace kestrel
