// The form's captions: the pixels of a stock label showing the same text, and what assistive
// tools are told.
#include "Pictures.h"

#include "editor/widgets/Caption.h"
#include "qtshared/Fonts.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// Each text the form's captions show, at the size the form gives it (fitted to the text, or a
// fixed box wider or narrower than the text), enabled and disabled, in a shown window.
TEST(Caption, DrawsTheStockLabelsPixels) {
    QWidget window;
    window.setFont(FaceFont("MS Sans Serif", 11));
    window.resize(400, 60);
    auto* label = new QLabel(&window);
    auto* caption = new Caption(QString(), &window);
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(caption)})
        widget->setFont(FaceFont("MS Sans Serif", 13));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* text;
        QSize size; // empty: fitted to the text
    };
    const Case cases[] = {
        {"Name", {}},
        {"Weight: 20.0/20", {}},
        {"Weight: 100.0/100", QSize(115, 16)},
        {"Weight: 6.5/20", QSize(97, 16)},
        {"Weight: 100.0/100", QSize(60, 16)}, // clipped
        {"MP: 1", {}},
        {"(15 Run, 0 Jump)", {}},
        {"(30 Run, 20 Jump)", {}},
        {"Armour: 100", {}},
        {"half-ton lots", {}},
        {"0/0 points", {}},
        {"999/999 points", {}},
        {"Heatsinks: 10", {}},
        {"Heatsinks: 50", QSize(84, 20)},
    };
    int shown = 0;
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        label->setText(text);
        caption->setText(text);
        const QFontMetrics metrics(caption->font());
        const QSize size = c.size.isEmpty()
                               ? QSize(metrics.horizontalAdvance(text) + 1, metrics.height())
                               : c.size;
        label->setGeometry(QRect(QPoint(0, 0), size));
        caption->setGeometry(QRect(QPoint(0, 30), size));
        for (bool enabled : {true, false}) {
            label->setEnabled(enabled);
            caption->setEnabled(enabled);
            const QImage stock = label->grab().toImage();
            const QImage own = caption->grab().toImage();
            EXPECT_EQ(Differing(stock, own), "") << c.text << (enabled ? "" : " disabled");
            // Something was drawn: not a blank of the window's colour.
            QImage blank(own.size(), own.format());
            blank.fill(window.palette().window().color());
            shown += Differing(own, blank).empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(shown, 2 * int(std::size(cases)));
}

// Assistive tools see a static text named by what it shows.
TEST(Caption, IsAStaticTextNamedByItsText) {
    Caption caption(QString::fromLatin1("MP: 1"), nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&caption);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "MP: 1");
    caption.setText(QString::fromLatin1("MP: 4"));
    EXPECT_EQ(caption.text(), "MP: 4");
    EXPECT_EQ(accessible->text(QAccessible::Name), "MP: 4");
}

} // namespace
} // namespace kestrel::test
