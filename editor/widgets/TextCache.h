// Lines of text laid out once for the whole program: the editor's lists and labels repeat a
// handful of texts in a handful of fonts ("------", "Heat Sink", "Engine"), and shaping each of
// them once, not once a widget, keeps the first frame quick.
#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

namespace kestrel {

// The text as one plain line in the font, laid out for an untransformed painter.
QStaticText LaidOutLine(const QFont& font, const QString& text);

} // namespace kestrel
