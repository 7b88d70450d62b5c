// The tag is a dynamic property, so any control can carry one without a class of its own.
#include "editor/widgets/Tag.h"

#include <QObject>
#include <QVariant>

namespace kestrel {

int Tag(const QObject* control) {
    return control->property("tag").toInt();
}

void SetTag(QObject* control, int tag) {
    control->setProperty("tag", tag);
}

} // namespace kestrel
