// The help window: a page of text over the editor, not modal, so that the player can try what
// it says while it stays open.
#include "editor/Help.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <memory>

namespace kestrel {

namespace {

constexpr const char* HelpHtml = R"(
<h3>Placing equipment</h3>
<table cellspacing="2" cellpadding="2">
<tr><td><b>Drag</b> from the catalogue</td>
    <td>places the weapon or equipment in the location list it is let go over</td></tr>
<tr><td><b>Shift</b>-drag a weapon</td>
    <td>places one ton of its ammunition</td></tr>
<tr><td><b>Ctrl</b>-drag a weapon</td>
    <td>places its ammunition too; of the MG, half a ton</td></tr>
<tr><td><b>Drag</b> a line between lists</td>
    <td>moves what the line holds to the other location</td></tr>
<tr><td><b>Double click</b> a line</td>
    <td>removes what it holds (fixed parts stay; never fewer than ten heat sinks)</td></tr>
<tr><td><b>r</b> on a selected line</td>
    <td>mounts the weapon facing rear, shown as (R), or forward again</td></tr>
<tr><td><b>o</b> on a selected line</td>
    <td>pod-mounts the item, shown as *, or releases it (not on 3025 designs)</td></tr>
<tr><td><b>Ctrl+Z</b>, <b>Ctrl+Shift+Z</b></td><td>undo and redo an edit</td></tr>
</table>
<p>A refused edit leaves the design as it was; the message log at the bottom says why.</p>
<h3>Armour</h3>
<table cellspacing="2" cellpadding="2">
<tr><td><b>Armour</b> arrows</td><td>buy armour by the half ton</td></tr>
<tr><td><b>Max</b></td>
    <td>buys as much armour as the positions can hold and the free weight allows, and places
    it on the front positions</td></tr>
<tr><td><b>Balance</b></td>
    <td>levels the left and right arms, legs and side torsos against each other</td></tr>
<tr><td>The <b>bars</b> under the lists</td>
    <td>set the armour points of a position; a torso has a front bar and, under it, a rear bar</td></tr>
</table>
<h3>The lists</h3>
<p>The eight lists are the body locations: the head at the top in the middle with the left
and right torso beside it, the centre torso below the head, the arms further out and the legs
at the bottom. Each line is a critical slot; "------" is a free one. The last line of a list is
its armour: placed points, the location's maximum and, in brackets, its internal structure
(for a torso, front+rear/maximum). <i>Points</i> counts the points placed and the points the
armour tonnage buys.</p>
<p>Designs are saved in the folders 3025, IS and Clan of the folder the editor works in.</p>
)";

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), Browser(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Kestrel help"));
    setObjectName(QStringLiteral("HelpWindow"));
    Browser->setHtml(Text());
    Browser->setOpenLinks(false);
    Browser->setAccessibleName(QStringLiteral("Help text"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Browser);
    layout->addWidget(buttons);
    resize(560, 520);
}

QString HelpWindow::Text() {
    return QString::fromUtf8(HelpHtml);
}

void InstallHelp(QWidget* editor) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), editor);
    shortcut->setContext(Qt::WindowShortcut);
    auto window = std::make_shared<QPointer<HelpWindow>>();
    QObject::connect(shortcut, &QShortcut::activated, editor, [editor, window] {
        if (window->isNull()) *window = new HelpWindow(editor);
        HelpWindow* help = window->data();
        help->show();
        help->raise();
        help->activateWindow();
    });
}

} // namespace kestrel
