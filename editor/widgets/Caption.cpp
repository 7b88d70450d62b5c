// The caption draws its text as a plain-text label does, and tells assistive tools about it.
#include "editor/widgets/Caption.h"

#include "editor/widgets/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kestrel {

namespace {

class CaptionAccessible : public QAccessibleWidget {
  public:
    explicit CaptionAccessible(Caption* caption)
        : QAccessibleWidget(caption, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? static_cast<const Caption*>(widget())->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

Caption::Caption(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    InstallAccessibleFactory<Caption, CaptionAccessible>();
}

void Caption::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// A label's default alignment (left, vertically centred, tabs expanded) made absolute for the
// text's direction, which the text is then forced to.
int Caption::TextFlags() const {
    const bool rightToLeft = text_.isRightToLeft();
    const int labelAlign = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
    const Qt::Alignment align =
        QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, QFlag(labelAlign));
    return int(align) | (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

void Caption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, rect(), TextFlags(), option.palette, isEnabled(), text_,
                          foregroundRole());
}

} // namespace kestrel
