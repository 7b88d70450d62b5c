// Texts set without the shaper (editor/widgets/TextCache.h) get the shaper's glyphs at the
// shaper's positions, land where drawText puts them, and draw drawText's pixels: for every pair of
// characters the plain setting takes, for every text the editor's controls and lists show, in
// every font the editor uses.
#include "EditorFixture.h"
#include "Pictures.h"

#include "catalogue/Catalogue.h"
#include "editor/EditorStyle.h"
#include "editor/widgets/Caption.h"
#include "editor/widgets/TextCache.h"
#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Placement.h"
#include "qtshared/Fonts.h"
#include "sheets/qt/Print.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionViewItem>
#include <QTextLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace kestrel::test {
namespace {

std::string FixturePath(const std::string& name) {
    return std::string(KESTREL_FIXTURES) + "/" + name;
}

struct NamedFont {
    std::string Name;
    QFont Font;
};

// The editor's fonts (labels 13, the controls 11, the tree 9, the lists 9 bold, by both face
// names the form asks for) and the rest of what the plain setting takes: each proven size, bold
// or not.
std::vector<NamedFont> PlainFonts() {
    std::vector<NamedFont> fonts;
    for (const char* face : {"MS Sans Serif", "Arial"})
        for (int size : PlainTextPixelSizes)
            for (bool bold : {false, true})
                fonts.push_back(
                    {std::string(face) + " " + std::to_string(size) + (bold ? " bold" : ""),
                     FaceFont(face, size, bold)});
    return fonts;
}

QString Latin(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

qint64 In64ths(qreal value) {
    return std::llround(value * 64);
}

// What the shaper makes of the text as one line, against the plain setting: "" when they agree
// glyph for glyph and position for position, else what differs.
std::string Difference(const QFont& font, const QString& text) {
    const PlainLine* plain = PlainLineFor(font, text);
    if (plain == nullptr) return "declined";
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1) return "the shaper gives " + std::to_string(runs.size()) + " runs";
    if (runs[0].rawFont() != plain->Glyphs.rawFont()) return "another font engine";
    if (runs[0].glyphIndexes() != plain->Glyphs.glyphIndexes()) return "other glyphs";
    const QList<QPointF> shaped = runs[0].positions();
    const QList<QPointF> set = plain->Glyphs.positions();
    // The layout's positions stand on the baseline, one ascent below the line's top.
    const qreal baseline = line.ascent();
    for (qsizetype i = 0; i < shaped.size(); ++i)
        if (shaped[i] != set[i] + QPointF(0, baseline)) {
            char where[120];
            std::snprintf(where, sizeof where, "glyph %d at %.6f,%.6f against %.6f,%.6f", int(i),
                          shaped[i].x(), shaped[i].y(), set[i].x(), set[i].y() + baseline);
            return where;
        }
    if (In64ths(line.horizontalAdvance()) != plain->Advance64) return "another advance";
    if (In64ths(line.naturalTextWidth()) != plain->NaturalWidth64) {
        QRectF ink = plain->Glyphs.rawFont().boundingRect(plain->Glyphs.glyphIndexes().back());
        return "another width " + std::to_string(In64ths(line.naturalTextWidth())) + " adv " +
               std::to_string(plain->Advance64) + " mine " + std::to_string(plain->NaturalWidth64) +
               " ink " + std::to_string(ink.x() * 64) + " " + std::to_string(ink.width() * 64) +
               " bb " + std::to_string(In64ths(layout.boundingRect().width())) + " lt " +
               std::to_string(In64ths(line.naturalTextRect().width()));
    }
    if (TextAdvance(font, text) != QFontMetrics(font).horizontalAdvance(text))
        return "another rounded advance";
    return {};
}

bool AnyInk(const QImage& image, QRgb background) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) return true;
    return false;
}

// The plain characters: printable Latin-1 without the soft hyphen and the no-break space.
std::vector<char16_t> PlainCharacters() {
    std::vector<char16_t> characters;
    for (char16_t c = 0x20; c <= 0xff; ++c)
        if ((c <= 0x7e || c >= 0xa1) && c != 0xad) characters.push_back(c);
    return characters;
}

// Kerning and substitution work on neighbours: a face whose every pair of characters the shaper
// sets as the plain setting does sets every text of them so, as long as it makes one run of the
// line, which the editor's texts below show.
TEST(PlainText, EveryPairOfCharactersAsTheShaperSetsIt) {
    const std::vector<char16_t> characters = PlainCharacters();
    for (const NamedFont& font : PlainFonts()) {
        if (font.Name.rfind("Arial", 0) == 0) continue; // the same engines as "MS Sans Serif"
        int kerned = 0;
        int failures = 0;
        for (char16_t a : characters)
            for (char16_t b : characters) {
                const QChar pair[] = {QChar(a), QChar(b)};
                const QString text(pair, 2);
                const std::string difference = Difference(font.Font, text);
                if (!difference.empty() && ++failures <= 5)
                    ADD_FAILURE() << font.Name << " '" << text.toStdString() << "': " << difference;
                const PlainLine* line = PlainLineFor(font.Font, text);
                if (line != nullptr &&
                    line->Glyphs.positions()[1].x() !=
                        line->Glyphs.rawFont()
                            .advancesForGlyphIndexes(line->Glyphs.glyphIndexes())[0]
                            .x())
                    ++kerned;
            }
        EXPECT_EQ(failures, 0) << font.Name;
        // The faces kern: the pairs prove kerning, not only plain advances.
        EXPECT_GT(kerned, 50) << font.Name;
        // Ligatures of three letters would not show in pairs.
        for (const char* text : {"ffi", "ffl", "fff", "ffj", "fft", "Th", "ct", "st"})
            EXPECT_EQ(Difference(font.Font, QString::fromLatin1(text)), "")
                << font.Name << " " << text;
    }
}

// The texts that the labels show, with sample numbers in each format, and the log's messages.
std::vector<std::string> FormattedTexts() {
    std::vector<std::string> texts;
    char text[96];
    for (int tonnage = 10; tonnage <= 100; tonnage += 5)
        for (int halves = 0; halves <= 2 * tonnage + 2; halves += 3) {
            std::snprintf(text, sizeof text, "Weight: %.1f/%2.0f", halves / 2.0, double(tonnage));
            texts.push_back(text);
        }
    texts.push_back("Weight: 100.0/100");
    for (int mp = 0; mp <= 30; ++mp) {
        std::snprintf(text, sizeof text, "MP: %d", mp);
        texts.push_back(text);
        for (int jump = 0; jump <= mp; jump += 3) {
            std::snprintf(text, sizeof text, "(%d Run, %d Jump)", (mp * 3 + 1) / 2, jump);
            texts.push_back(text);
        }
    }
    for (int n = 0; n <= 60; ++n) {
        std::snprintf(text, sizeof text, "Heatsinks: %d", n);
        texts.push_back(text);
        std::snprintf(text, sizeof text, "Armour: %d", n);
        texts.push_back(text);
        std::snprintf(text, sizeof text, "%d/%d points", n * 5, n * 5 + 7);
        texts.push_back(text);
    }
    for (Result result :
         {ResultBadIndex, ResultTooHeavy, ResultNoRoom, ResultJumpLimit, ResultOnlyOne,
          ResultTCNoRoom, ResultTCTooHeavy, ResultMascTsm, ResultBadPlace})
        texts.push_back(AddItemMessage(result));
    for (int r = 0; r <= 4; ++r)
        if (const char* message = ArmourMessage(static_cast<ArmourResult>(r)); *message != '\0')
            texts.push_back(message);
    for (int r = 0; r <= 9; ++r)
        if (const char* message = ChassisMessage(static_cast<ChassisResult>(r)); *message != '\0')
            texts.push_back(message);
    texts.insert(texts.end(), {MoveNoRoomMessage, LoneArtemisMessage, RemoveTooMuchArmourMessage,
                               BadMascFlagText});
    for (EquipmentTable table : {TableIS, TableClan, Table3025})
        for (int32_t row = 0; row + 1 < TableRowCount(table); ++row) {
            texts.push_back(table[row].Name);
            texts.push_back(std::string(" ") + table[row].Name);
            texts.push_back(std::string("*") + table[row].Name);
        }
    return texts;
}

class PlainTextForm : public EditorTest {
  protected:
    // Every design the editor ships examples of, and a new one of each technology base.
    template <typename Visit> void ForEachDesign(Visit visit) {
        for (const char* file : {"Heavy.mch", "ClanQuad.mch", "Scout.mch", "Old3025.mch"}) {
            dialogs.FileName(QString::fromStdString(FixturePath(file)));
            form->ButtonLoadClick();
            visit(file);
        }
        form->ButtonNewCLClick();
        visit("new Clan");
        form->ButtonNewISClick();
        visit("new IS");
        form->ButtonNew30Click();
        visit("new 3025");
    }

    // The texts every control and list of the form shows now.
    std::set<std::string> ShownTexts() const {
        std::set<std::string> texts;
        auto add = [&](const QString& text) {
            if (!text.isEmpty()) texts.insert(text.toStdString());
        };
        for (const QWidget* widget : form->findChildren<QWidget*>()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget)) add(label->text());
            if (const auto* caption = qobject_cast<const Caption*>(widget)) add(caption->text());
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                add(button->text());
            if (const auto* group = qobject_cast<const QGroupBox*>(widget)) add(group->title());
            if (const auto* list = qobject_cast<const LineList*>(widget))
                for (int i = 0; i < list->Count(); ++i)
                    add(list->Line(i));
            if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) add(edit->text());
        }
        // The entries of the closed groups arrive after the first paint; here they are read now.
        CatalogueTree* tree = form->Tree;
        for (int g = 0; g < tree->GroupCount(); ++g) {
            add(tree->GroupText(g));
            for (int e = 0; e < tree->EntryCount(g); ++e)
                add(tree->EntryText(g, e));
        }
        return texts;
    }
};

TEST_F(PlainTextForm, EditorTextsAsTheShaperSetsThem) {
    std::set<std::string> texts;
    ForEachDesign([&](const char*) {
        const std::set<std::string> shown = ShownTexts();
        texts.insert(shown.begin(), shown.end());
    });
    ASSERT_GT(texts.size(), 100u);
    EXPECT_TRUE(texts.count(" Medium Laser") && texts.count("Heat Sink") && texts.count("Name"));
    for (const std::string& text : FormattedTexts())
        texts.insert(text);
    for (const NamedFont& font : PlainFonts())
        for (const std::string& text : texts)
            EXPECT_EQ(Difference(font.Font, Latin(text)), "") << font.Name << " '" << text << "'";
}

// The stock style's way with item texts, for comparison.
class StockTextStyle : public EditorStyle {
  public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ItemViewItem)
            QProxyStyle::drawControl(element, option, painter, widget);
        else
            EditorStyle::drawControl(element, option, painter, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

QImage RenderWith(QWidget* widget, QStyle* style, QPoint offset) {
    widget->setStyle(style);
    QImage image(widget->size() + QSize(offset.x(), offset.y()), QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    widget->render(&image, offset);
    return image;
}

// Each label, button, check box and group box of the form draws the same pixels through the
// editor's style as through the stock style's drawText, enabled and disabled, at whole-pixel
// offsets in the picture.
TEST_F(PlainTextForm, ControlsDrawTheStockPixels) {
    EditorStyle editorStyle;
    StockTextStyle stockStyle;
    int compared = 0;
    ForEachDesign([&](const char* design) {
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            const bool captioned = qobject_cast<QLabel*>(widget) != nullptr ||
                                   qobject_cast<Caption*>(widget) != nullptr ||
                                   qobject_cast<QAbstractButton*>(widget) != nullptr ||
                                   qobject_cast<QGroupBox*>(widget) != nullptr;
            if (!captioned || widget->window() != form.get() || widget->size().isEmpty()) continue;
            QStyle* own = widget->style();
            const bool wasEnabled = widget->isEnabled();
            for (bool enabled : {true, false}) {
                widget->setEnabled(enabled);
                for (QPoint offset : {QPoint(0, 0), QPoint(3, 1)}) {
                    const QImage plain = RenderWith(widget, &editorStyle, offset);
                    const QImage stock = RenderWith(widget, &stockStyle, offset);
                    EXPECT_EQ(Differing(plain, stock), "")
                        << design << ": " << widget->metaObject()->className() << " "
                        << widget->objectName().toStdString() << (enabled ? "" : " disabled");
                    ++compared;
                }
            }
            widget->setEnabled(wasEnabled);
            widget->setStyle(own);
        }
    });
    EXPECT_GT(compared, 200);
}

// The catalogue tree, opened and scrolled through, with no item current, one current, and one
// selected with the focus on it, measures its items as the stock style does and draws the same
// pixels.
TEST_F(PlainTextForm, TreeDrawsTheStockPixels) {
    EditorStyle editorStyle;
    StockTextStyle stockStyle;
    CatalogueTree* tree = form->Tree;
    QStyle* own = tree->style();
    int items = 0;
    ForEachDesign([&](const char* design) {
        // Each design's tree fills its closed groups after the first paint; here, now.
        form->Tree->EnsureFilled();
        tree->ExpandAll();
        for (int row = 0; row < tree->RowCount(); ++row) {
            QStyleOptionViewItem option;
            option.initFrom(tree);
            option.font = tree->font();
            option.text = tree->Text(tree->RowItem(row));
            option.features = QStyleOptionViewItem::HasDisplay;
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            option.decorationPosition = QStyleOptionViewItem::Left;
            option.rect = QRect(19, 0, 97, 16);
            EXPECT_EQ(editorStyle.sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, tree),
                      stockStyle.sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, tree))
                << design << ": " << option.text.toStdString();
            ++items;
        }
        const auto compare = [&](const char* state) {
            for (int top = 0; top < tree->GroupCount(); top += 2) {
                tree->ScrollTo({top, -1}, CatalogueTree::ScrollHint::PositionAtTop);
                const QImage plain = RenderWith(tree, &editorStyle, {});
                const QImage stock = RenderWith(tree, &stockStyle, {});
                EXPECT_EQ(Differing(plain, stock), "")
                    << design << ", " << state << ", from group " << top;
            }
        };
        tree->SetCurrent({});
        compare("nothing current");
        tree->SetCurrent({1, 0}, false);
        compare("an item current");
        tree->setFocus();
        tree->SetCurrent({0, 1});
        compare("an item selected");
        tree->setStyle(own);
    });
    EXPECT_GT(items, 150);
}

void SetStyleOfAll(QWidget* window, QStyle* style) {
    window->setStyle(style);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->setStyle(style);
}

QImage RenderWindowWith(QWidget* window, QStyle* style) {
    SetStyleOfAll(window, style);
    QImage image(window->size(), QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    window->render(&image);
    return image;
}

// The boxes the editor asks and tells with, and its print form, draw the same pixels through the
// editor's style as through the stock style, before and after the form's slots are filled.
TEST_F(PlainTextForm, DialogsDrawTheStockPixels) {
    EditorStyle editorStyle;
    StockTextStyle stockStyle;
    struct Box {
        const char* Caption;
        const char* Text;
        QMessageBox::StandardButtons Buttons;
        QMessageBox::Icon Icon;
    };
    const Box boxes[] = {
        {BadMascFlagCaption, BadMascFlagText, QMessageBox::Ok, QMessageBox::NoIcon},
        {"Warning", "Design not saved: the name is empty", QMessageBox::Ok, QMessageBox::Warning},
        {"Warning", "Heavy.mch exists. Overwrite?", QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Question},
        {"Print", "Print failed. Write a PDF file instead?",
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question},
        {"Error", "Cannot open /tmp/none/Heavy.mch:\nNo such file or directory", QMessageBox::Ok,
         QMessageBox::Critical},
    };
    for (const Box& box : boxes) {
        QMessageBox message(box.Icon, QString::fromLatin1(box.Caption),
                            QString::fromLatin1(box.Text), box.Buttons, form.get());
        message.ensurePolished();
        message.adjustSize();
        const QImage plain = RenderWindowWith(&message, &editorStyle);
        const QImage stock = RenderWindowWith(&message, &stockStyle);
        EXPECT_EQ(Differing(plain, stock), "") << box.Text;
    }
    TFormPrint print(
        form->Design, [](QFileDialog&) { return QString(); }, form.get());
    print.FormShow();
    print.ensurePolished();
    for (bool lance : {false, true}) {
        print.CheckLance->setChecked(lance);
        const QImage plain = RenderWindowWith(&print, &editorStyle);
        const QImage stock = RenderWindowWith(&print, &stockStyle);
        EXPECT_EQ(Differing(plain, stock), "") << (lance ? "with the lance" : "alone");
    }
}

// A paint engine that keeps where drawText starts each line of text, and whether it clips.
class RecordingEngine : public QPaintEngine {
  public:
    struct Item {
        QPointF Origin;
        bool Clipped;
        QRectF Clip;
    };
    std::vector<Item> Items;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem&) override {
        Items.push_back({at, painter()->hasClipping(), painter()->clipBoundingRect()});
    }
    Type type() const override { return User; }
};

class RecordingDevice : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 400;
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }
};

struct Placement {
    const char* Name;
    int Flags;
};

constexpr Placement Placements[] = {
    {"label", Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight},
    {"button", Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic},
    {"check box", Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextHideMnemonic},
    {"group box", Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic},
    {"right", Qt::AlignRight | Qt::AlignBottom},
    {"default", 0},
    {"unclipped", Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip},
};

// Rectangles from roomy to too small for the text, at odd and even sizes, so that centring
// lands on every fraction of a pixel and some texts are clipped.
std::vector<QRect> Rects(int textWidth, int textHeight) {
    std::vector<QRect> rects;
    for (int dw : {-9, -1, 0, 1, 2, 3, 17, 40})
        for (int dh : {-5, -1, 0, 1, 2, 3, 8})
            rects.emplace_back(5 + (dw & 3), 7 + (dh & 1), textWidth + dw, textHeight + dh);
    return rects;
}

const char* const PlacedTexts[] = {
    "Name", "Right Arm Actuators", "Weight: 100.0/100", "(9 Run, 2 Jump)", "AC/20", "Wj",
    "i",    "Heatsinks: 10",       "Endo Steel",        "Lance Sheet"};

TEST(PlainText, PlacedWhereDrawTextPutsIt) {
    for (const NamedFont& font : PlainFonts())
        for (const char* text : PlacedTexts) {
            const QString string = QString::fromLatin1(text);
            const PlainLine* line = PlainLineFor(font.Font, string);
            ASSERT_NE(line, nullptr) << text;
            const PlainLine copy = *line;
            const QFontMetrics metrics(font.Font);
            for (const Placement& placement : Placements)
                for (const QRect& rect :
                     Rects(metrics.horizontalAdvance(string), metrics.height())) {
                    RecordingDevice device;
                    QPainter recorder(&device);
                    recorder.setFont(font.Font);
                    recorder.drawText(rect, placement.Flags, string);
                    recorder.end();
                    const PlainPlacement placed = PlacePlainText(rect, placement.Flags, copy);
                    const auto& items = device.engine.Items;
                    ASSERT_EQ(items.size(), 1u);
                    EXPECT_EQ(items[0].Origin, placed.Origin)
                        << font.Name << " '" << text << "' " << placement.Name << " in "
                        << rect.width() << "x" << rect.height();
                    EXPECT_EQ(items[0].Clipped, placed.Clipped)
                        << font.Name << " '" << text << "' " << placement.Name << " in "
                        << rect.width() << "x" << rect.height();
                    if (items[0].Clipped) {
                        EXPECT_EQ(items[0].Clip, QRectF(rect));
                    }
                }
        }
}

// Drawn into a picture, through painters moved by whole and by 64ths of pixels, in the editor's
// colours and in a translucent one.
TEST(PlainText, DrawsDrawTextsPixels) {
    const QColor pens[] = {Qt::black, QColor(0, 0, 128), Qt::white, QColor(200, 20, 20, 120)};
    int drawn = 0;
    int inked = 0;
    for (const NamedFont& font : PlainFonts()) {
        if (font.Name.rfind("Arial", 0) == 0) continue; // the same engines as "MS Sans Serif"
        for (const char* text : PlacedTexts)
            for (const Placement& placement : Placements)
                for (QPointF shift :
                     {QPointF(0, 0), QPointF(1, 2), QPointF(0.25, 0.5), QPointF(-3.015625, 1.75)}) {
                    const QFontMetrics metrics(font.Font);
                    const QString string = QString::fromLatin1(text);
                    for (const QRect& rect :
                         Rects(metrics.horizontalAdvance(string), metrics.height())) {
                        const QColor pen = pens[drawn++ % 4];
                        QImage plain(rect.right() + 12, rect.bottom() + 12, QImage::Format_RGB32);
                        plain.fill(QColor(192, 192, 192));
                        QImage stock = plain;
                        QPainter painter(&plain);
                        painter.translate(shift);
                        painter.setFont(font.Font);
                        painter.setPen(pen);
                        ASSERT_TRUE(DrawPlainText(painter, rect, placement.Flags, string))
                            << font.Name << " '" << text << "' " << placement.Name;
                        painter.end();
                        painter.begin(&stock);
                        painter.translate(shift);
                        painter.setFont(font.Font);
                        painter.setPen(pen);
                        painter.drawText(rect, placement.Flags, string);
                        painter.end();
                        if (AnyInk(stock, QColor(192, 192, 192).rgb())) ++inked;
                        EXPECT_EQ(Differing(plain, stock), "")
                            << font.Name << " '" << text << "' " << placement.Name << " in "
                            << rect.width() << "x" << rect.height() << " shifted by " << shift.x()
                            << "," << shift.y();
                    }
                }
    }
    // Most rectangles show the text; the smallest clip it away altogether.
    EXPECT_GT(inked, drawn * 3 / 4);
}

// The list lines, against the laid-out static text they replace: every text of the form's lists
// and the catalogue's names, in the list font and the others.
TEST_F(PlainTextForm, ListLinesDrawTheStaticTextsPixels) {
    std::set<std::string> texts;
    ForEachDesign([&](const char*) {
        for (const LineList* list : form->findChildren<LineList*>())
            for (int i = 0; i < list->Count(); ++i)
                texts.insert(list->Line(i).toStdString());
    });
    for (const std::string& text : FormattedTexts())
        texts.insert(text);
    ASSERT_GT(texts.size(), 100u);
    for (const NamedFont& font : PlainFonts()) {
        if (font.Name.rfind("Arial 9 bold", 0) != 0 && font.Name.rfind("MS Sans Serif", 0) != 0)
            continue;
        for (const std::string& text : texts) {
            const QString string = Latin(text);
            ASSERT_NE(PlainLineFor(font.Font, string), nullptr) << text;
            QImage plain(300, 20, QImage::Format_RGB32);
            plain.fill(Qt::white);
            QImage stock = plain;
            for (QImage* image : {&plain, &stock}) {
                QPainter painter(image);
                painter.translate(3, 1);
                painter.setFont(font.Font);
                painter.setPen(QColor(0, 0, 128));
                painter.setClipRect(QRect(-1, 0, 290, 13));
                if (image == &plain)
                    DrawLine(painter, QPointF(2, 1), string);
                else
                    painter.drawStaticText(QPointF(2, 1), LaidOutLine(font.Font, string));
            }
            EXPECT_EQ(Differing(plain, stock), "") << font.Name << " '" << text << "'";
        }
    }
}

// The cache starts afresh once it is full; the lines it sets after that are as right as before,
// in each font, and their widths stay the shaper's.
TEST(PlainText, LinesStayRightWhenTheCacheStartsAfresh) {
    const QFont list = FaceFont("Arial", 9, true);
    const QFont label = FaceFont("MS Sans Serif", 13);
    const QString text = QString::fromLatin1("Heat Sink");
    const qint64 listWidth = PlainLineFor(list, text)->Advance64;
    const qint64 labelWidth = PlainLineFor(label, text)->Advance64;
    EXPECT_LT(listWidth, labelWidth);
    for (int i = 0; i < 1500; ++i) {
        const QString number = QString::number(i);
        ASSERT_EQ(Difference(i % 2 ? list : label, number), "") << i;
    }
    EXPECT_EQ(PlainLineFor(list, text)->Advance64, listWidth);
    EXPECT_EQ(PlainLineFor(label, text)->Advance64, labelWidth);
    EXPECT_EQ(Difference(list, text), "");
    EXPECT_EQ(Difference(label, text), "");
}

// A font added after the lines were set (the sheet's faces come with the first print) makes Qt
// match the fonts again; the lines follow the engines it then gives the shaper.
// Qt keeps the engines a font had before in the fonts that share its data, so that afterwards
// two equal fonts may hold two engines of the same face, which the engine checks of the tests
// after this one would meet: these checks run in a process of their own.
TEST(PlainText, LinesFollowAFontAddedLater) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto checks = [] {
        const QFont list = FaceFont("Arial", 9, true);
        const QFont label = FaceFont("MS Sans Serif", 13);
        const QString text = QString::fromLatin1("Heat Sink");
        std::string failures;
        const auto check = [&](const char* when) {
            for (const QFont* font : {&list, &label}) {
                const std::string difference = Difference(*font, text);
                if (!difference.empty())
                    failures += std::string(when) + ", " + font->family().toStdString() + " " +
                                std::to_string(font->pixelSize()) + ": " + difference + "\n";
            }
        };
        check("before");
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/LiberationSansNarrow-Bold.ttf"));
        if (id < 0) failures += "the narrow face was not added\n";
        check("added");
        QFontDatabase::removeApplicationFont(id);
        check("taken away");
        std::fputs(failures.c_str(), stderr);
        // At once, past the exit handlers: the application object of this process is never
        // destroyed, and a leak checker would count what it holds.
        std::_Exit(failures.empty() ? 0 : 1);
    };
    EXPECT_EXIT(checks(), testing::ExitedWithCode(0), "");
}

// What the plain setting cannot promise goes to the shaper and drawText, which still draw it.
TEST(PlainText, DeclinesWhatItCannotProve) {
    const QFont font = FaceFont("MS Sans Serif", 11);
    const char16_t omega[] = {u'\u03a9', 0};
    const char16_t nbsp[] = {u'a', u'\u00a0', u'b', 0};
    const char16_t shy[] = {u'a', u'\u00ad', u'b', 0};
    for (const QString& text :
         {QString(), QString::fromUtf16(omega), QString::fromUtf16(nbsp), QString::fromUtf16(shy),
          QString::fromLatin1("a\tb"), QString::fromLatin1("a\nb"), QString(300, QChar('x'))})
        EXPECT_EQ(PlainLineFor(font, text), nullptr) << text.toStdString();

    auto changed = [&](auto change) {
        QFont other = font;
        change(other);
        return other;
    };
    const QFont others[] = {
        changed([](QFont& f) { f.setUnderline(true); }),
        changed([](QFont& f) { f.setItalic(true); }),
        changed([](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 1); }),
        changed([](QFont& f) { f.setWordSpacing(2); }),
        changed([](QFont& f) { f.setCapitalization(QFont::SmallCaps); }),
        changed([](QFont& f) { f.setKerning(false); }),
        changed([](QFont& f) { f.setHintingPreference(QFont::PreferFullHinting); }),
        changed([](QFont& f) { f.setPixelSize(10); }),
        changed([](QFont& f) { f.setPointSize(8); }),
        changed([](QFont& f) { f.setWeight(QFont::DemiBold); }),
        changed([](QFont& f) { f.setStretch(QFont::Condensed); }),
    };
    for (const QFont& other : others)
        EXPECT_EQ(PlainLineFor(other, QString::fromLatin1("Heat Sink")), nullptr)
            << other.toString().toStdString();

    QImage image(200, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font);
    const QRect rect(2, 2, 150, 30);
    const QString text = QString::fromLatin1("Heat Sink");
    ASSERT_TRUE(DrawPlainText(painter, rect, Qt::AlignLeft, text));
    for (int flags : {int(Qt::TextWordWrap), int(Qt::AlignJustify), int(Qt::TextForceRightToLeft),
                      int(Qt::TextIncludeTrailingSpaces), int(Qt::TextWrapAnywhere)})
        EXPECT_FALSE(DrawPlainText(painter, rect, flags, text)) << flags;
    for (const char* odd : {"&Save", " Heat", "Heat ", "a\tb"})
        EXPECT_FALSE(DrawPlainText(painter, rect, Qt::AlignLeft, QString::fromLatin1(odd))) << odd;
    const auto declinedWith = [&](auto change) {
        painter.save();
        change(painter);
        const bool drawn = DrawPlainText(painter, rect, Qt::AlignLeft, text);
        painter.restore();
        return !drawn;
    };
    EXPECT_TRUE(declinedWith([](QPainter& p) { p.scale(2, 2); }));
    EXPECT_TRUE(declinedWith([](QPainter& p) { p.rotate(10); }));
    EXPECT_TRUE(declinedWith([](QPainter& p) { p.translate(0.3, 0); }));
    EXPECT_TRUE(declinedWith([](QPainter& p) { p.setBackgroundMode(Qt::OpaqueMode); }));
    EXPECT_TRUE(declinedWith([](QPainter& p) { p.setLayoutDirection(Qt::RightToLeft); }));
    EXPECT_TRUE(declinedWith([&](QPainter& p) { p.setFont(others[0]); }));
    painter.end();

    // The style still draws what the plain setting declines, as the stock style does.
    EditorStyle editorStyle;
    StockTextStyle stockStyle;
    for (const char* odd : {"&Save", " Heat ", "a\tb", "two\nlines"})
        for (const QFont& f : {font, others[0]}) {
            QImage plain(200, 40, QImage::Format_RGB32);
            plain.fill(Qt::white);
            QImage stock = plain;
            for (QImage* target : {&plain, &stock}) {
                QPainter p(target);
                p.setFont(f);
                const QStyle& style = target == &plain ? static_cast<const QStyle&>(editorStyle)
                                                       : static_cast<const QStyle&>(stockStyle);
                style.drawItemText(&p, rect, Qt::AlignCenter | Qt::TextShowMnemonic, QPalette(),
                                   true, QString::fromLatin1(odd), QPalette::WindowText);
            }
            EXPECT_TRUE(AnyInk(plain, QColor(Qt::white).rgb())) << odd;
            EXPECT_EQ(Differing(plain, stock), "") << odd;
        }
}

} // namespace
} // namespace kestrel::test
