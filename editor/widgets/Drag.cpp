// Starting a drag of the editor's format, shared by the catalogue tree and the location lists.
#include "editor/widgets/Drag.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QRandomGenerator>
#include <QWidget>

namespace kestrel {

const QByteArray& DragToken() {
    static const QByteArray token =
        QByteArray::number(QCoreApplication::applicationPid()) + '-' +
        QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return token;
}

bool OwnDrag(const QMimeData* data) {
    return data != nullptr && data->hasFormat(QString::fromLatin1(DragMimeType)) &&
           data->data(QString::fromLatin1(DragMimeType)) == DragToken();
}

void RunDrag(QWidget* source) {
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(DragMimeType), DragToken());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

} // namespace kestrel
