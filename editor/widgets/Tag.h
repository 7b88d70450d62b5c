// The index a control carries among its copies (a Location or an ArmourIndex), kept as its "tag"
// so that one handler serves all the copies.
#pragma once

class QObject;

namespace kestrel {

int Tag(const QObject* control);
void SetTag(QObject* control, int tag);

} // namespace kestrel
