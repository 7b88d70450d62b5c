// The print options dialog.
#include "sheets/qt/Print.h"

#include "files/DesignFile.h"
#include "qtshared/Fonts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace kestrel {

namespace {

// The client area of a window of 219 x 213 pixels under the classic 4-pixel border and
// 23-pixel caption.
constexpr int ClientWidth = 211;
constexpr int ClientHeight = 186;

// The parent owns and deletes the button, and x and y count from the parent's top-left corner, so
// buttons in the lance group use the group's coordinates.
QPushButton* MakeButton(QWidget* parent, int x, int y, int w, int h, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setGeometry(x, y, w, h);
    return b;
}

QLabel* MakeLabel(QWidget* parent, int x, int y, int w, int h, const char* caption) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setGeometry(x, y, w, h);
    l->setFixedSize(w, h);
    // Labels start greyed; CheckLanceClick enables them together with the lance group.
    l->setEnabled(false);
    return l;
}

QCheckBox* MakeCheck(QWidget* parent, int x, int y, int w, int h, const char* caption) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setGeometry(x, y, w, h);
    return c;
}

} // namespace

// The design is kept by reference and must outlive the dialog. Its name is not read here but at
// each showing, so the first slot follows later changes to the design.
TFormPrint::TFormPrint(const MechDesign& design, FileDialogRunner runFileDialog, QWidget* parent)
    : QDialog(parent), design_(design), runFileDialog_(std::move(runFileDialog)) {
    setWindowTitle(QStringLiteral("FormPrint"));
    setFont(FaceFont("MS Sans Serif", 11));
    setFixedSize(ClientWidth, ClientHeight);
    setModal(true);

    CheckCheap = MakeCheck(this, 104, 8, 97, 17, "Ink-saver mode");
    GroupLance = new QGroupBox(QStringLiteral("Lance"), this);
    GroupLance->setGeometry(8, 32, 193, 113);
    GroupLance->setEnabled(false);
    // A child of the dialog, not of the group: inside the disabled group the tick could never be
    // set to enable it.
    CheckLance = MakeCheck(this, 8, 8, 89, 17, "Lance Sheet");
    Button1 = MakeButton(GroupLance, 8, 16, 17, 17, "1");
    Label1 = MakeLabel(GroupLance, 32, 18, 153, 13, "Mech 1");
    Button2 = MakeButton(GroupLance, 8, 40, 17, 17, "2");
    Label2 = MakeLabel(GroupLance, 32, 42, 153, 13, "Mech 2");
    Button3 = MakeButton(GroupLance, 8, 64, 17, 17, "3");
    Label3 = MakeLabel(GroupLance, 32, 66, 153, 13, "Mech 3");
    Button4 = MakeButton(GroupLance, 8, 88, 17, 17, "4");
    Label4 = MakeLabel(GroupLance, 32, 90, 153, 13, "Mech 4");
    ButtonOK = MakeButton(this, 8, 152, 75, 25, "OK");
    ButtonCancel = MakeButton(this, 128, 152, 75, 25, "Cancel");
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) {
        b->setEnabled(false);
        // Push buttons in a QDialog are auto-default, so a focused slot button would take over the
        // Enter key from OK.
        b->setAutoDefault(false);
    }
    ButtonOK->setDefault(true);
    const std::pair<QWidget*, const char*> names[] = {{CheckCheap, "CheckCheap"},
                                                      {GroupLance, "GroupLance"},
                                                      {CheckLance, "CheckLance"},
                                                      {Button1, "Button1"},
                                                      {Label1, "Label1"},
                                                      {Button2, "Button2"},
                                                      {Label2, "Label2"},
                                                      {Button3, "Button3"},
                                                      {Label3, "Label3"},
                                                      {Button4, "Button4"},
                                                      {Label4, "Label4"},
                                                      {ButtonOK, "ButtonOK"},
                                                      {ButtonCancel, "ButtonCancel"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    // Each call places its second widget right after its first, so the calls must run in chain
    // order. Disabled slot buttons are skipped when tabbing.
    setTabOrder(CheckCheap, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, CheckLance);
    setTabOrder(CheckLance, ButtonOK);
    setTabOrder(ButtonOK, ButtonCancel);

    // toggled also fires when code changes the tick, not just on a user's click; FormShow blocks
    // it for that reason.
    connect(CheckLance, &QCheckBox::toggled, this, [this] { CheckLanceClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
}

// The dialog is reused, so FormShow has to run at each showing and not just once in the
// constructor.
void TFormPrint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFormPrint::keyPressEvent(QKeyEvent* event) {
    // Esc presses the Cancel button, as the dialog's cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button ends the dialog with ResultCancel, whereas QDialog's own Esc
        // handling would reject with 0.
        ButtonCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormPrint::FormShow() {
    {
        // Without the blocker, clearing a set tick would run CheckLanceClick here and again below.
        // The explicit call is still needed, because a tick that is already clear emits nothing.
        const QSignalBlocker quiet(CheckLance);
        CheckLance->setChecked(false);
    }
    CheckLanceClick();
    const std::string name = DesignFileName(design_);
    // Latin-1 maps each byte of the name to one character, so no byte is rejected or merged.
    Label1->setText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    CheckCheap->setFocus();
}

void TFormPrint::CheckLanceClick() {
    const bool on = CheckLance->isChecked();
    // The buttons and labels were disabled one by one, and Qt keeps such a widget disabled when
    // its parent is enabled; enabling the group alone would leave them grey.
    for (QWidget* w : std::initializer_list<QWidget*>{GroupLance, Button2, Button3, Button4, Label1,
                                                      Label2, Label3, Label4})
        w->setEnabled(on);
    // The first slot is always the editor's own design.
    Button1->setEnabled(false);
}

QFileDialog& TFormPrint::OpenDialog() {
    // Made once and then reused, so the working folder is read only at the first use. As a child
    // of the form, the dialog is deleted with it.
    if (openDialog_ == nullptr) {
        // No initial folder: the working folder, which the dialog leaves as it is.
        openDialog_ = new QFileDialog(this, QStringLiteral("Open"), QDir::currentPath(),
                                      QStringLiteral("Mech Files (*.mch)"));
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        // Keeps the path as the user picked it, so a slot shows a link's own folder and name and
        // not those of its target.
        openDialog_->setOption(QFileDialog::DontResolveSymlinks);
    }
    return *openDialog_;
}

void TFormPrint::ChooseSlot(QLabel* slot) {
    const QString chosen = runFileDialog_(OpenDialog());
    // Cancelling leaves the slot with the text it had.
    if (chosen.isEmpty()) return;
    slot->setText(ShortPath(chosen));
}

void TFormPrint::Button2Click() {
    ChooseSlot(Label2);
}
void TFormPrint::Button3Click() {
    ChooseSlot(Label3);
}
void TFormPrint::Button4Click() {
    ChooseSlot(Label4);
}

void TFormPrint::ButtonOKClick() {
    // done hides the dialog and makes exec return this code, which tells the caller whether to
    // print.
    done(ResultPrint);
}
void TFormPrint::ButtonCancelClick() {
    done(ResultCancel);
}

// For "/data/mechs/atlas.mch" last is 11 and before is 5, so the result starts at 6:
// "mechs/atlas.mch". That result passed in again has a single slash and comes back whole.
QString TFormPrint::ShortPath(const QString& path) {
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    // Covers no slash (-1) and a slash only at the start (0). For 0 the next search would start
    // from -1, which Qt takes as the last character; it would find the same slash again and cut
    // "/atlas.mch" to "atlas.mch".
    if (last <= 0) return path;
    const qsizetype before = path.lastIndexOf(QLatin1Char('/'), last - 1);
    if (before < 0) return path;
    return path.mid(before + 1);
}

} // namespace kestrel
