// Starting a drag of the editor's format, shared by the catalogue tree and the location lists.
#include "editor/widgets/Drag.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace kestrel {

void RunDrag(QWidget* source) {
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setData(DragMimeType, QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

} // namespace kestrel
