// The print options dialog: its layout, its results 69 and 1 by button and key, the lance slots
// and how they carry over between showings, and the short form of a chosen path.
#include "sheets/qt/Print.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace kestrel {
namespace {

// Exercises the print options dialog through a form built anew for each test over a design the
// fixture owns. The file chooser is replaced by a callback that counts its calls, remembers the
// dialog it was handed and returns the next queued answer, or an empty string once the queue is
// empty. Tests open the form, click its buttons or send keys, then read the controls or the result
// code. The form lives as long as the test, so several showings in a row check what is kept and
// what is reset.
class PrintDialogTest : public ::testing::Test {
  public:
    PrintDialogTest() {
        NewDesign(design, TechIS, ForLoading::No);
        form = std::make_unique<TFormPrint>(design, [this](QFileDialog& dialog) {
            ++fileDialogs;
            lastDialog = &dialog;
            if (answers.empty()) return QString();
            QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }

    // open() returns at once, where exec() would block the test until the dialog closed.
    // Processing the pending events lets the showing take effect before anything is checked.
    void Show() {
        form->open();
        QApplication::processEvents();
    }
    void Key(Qt::Key key) {
        // The focus widget is application-wide: it is null when no window is active and may belong
        // to another window. In both cases the key goes to the form itself.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr && form->isAncestorOf(target) ? target : form.get(), key);
    }

    MechDesign design{};
    std::deque<QString> answers;
    int fileDialogs = 0;
    QFileDialog* lastDialog = nullptr;
    // Declared last, so it is destroyed first, while the design it reads and the members its
    // callback uses still exist.
    std::unique_ptr<TFormPrint> form;
};

TEST_F(PrintDialogTest, Layout) {
    EXPECT_EQ(form->windowTitle(), "FormPrint");
    EXPECT_EQ(form->size(), QSize(211, 186)); // 219 x 213 outside under the classic frame
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    struct Control {
        QWidget* Widget;
        QRect Geometry;
        QString Caption;
        bool Enabled;
    };
    // Geometry is relative to the parent widget, so the slot rows count from the group box's
    // corner: Button1 at (8, 16) in the group at (8, 32) lies at (16, 48) in the form.
    const Control controls[] = {
        {form->CheckLance, {8, 8, 89, 17}, "Lance Sheet", true},
        {form->CheckCheap, {104, 8, 97, 17}, "Ink-saver mode", true},
        {form->GroupLance, {8, 32, 193, 113}, "Lance", false},
        {form->Button1, {8, 16, 17, 17}, "1", false},
        {form->Label1, {32, 18, 153, 13}, "Mech 1", false},
        {form->Button2, {8, 40, 17, 17}, "2", false},
        {form->Label2, {32, 42, 153, 13}, "Mech 2", false},
        {form->Button3, {8, 64, 17, 17}, "3", false},
        {form->Label3, {32, 66, 153, 13}, "Mech 3", false},
        {form->Button4, {8, 88, 17, 17}, "4", false},
        {form->Label4, {32, 90, 153, 13}, "Mech 4", false},
        {form->ButtonOK, {8, 152, 75, 25}, "OK", true},
        {form->ButtonCancel, {128, 152, 75, 25}, "Cancel", true},
    };
    for (const Control& c : controls) {
        EXPECT_EQ(c.Widget->geometry(), c.Geometry) << c.Caption.toStdString();
        EXPECT_EQ(c.Widget->isEnabled(), c.Enabled) << c.Caption.toStdString();
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(c.Widget)) caption = b->text();
        if (auto* l = qobject_cast<QLabel*>(c.Widget)) caption = l->text();
        if (auto* g = qobject_cast<QGroupBox*>(c.Widget)) caption = g->title();
        EXPECT_EQ(caption, c.Caption);
    }
    // The parent matters beyond position: disabling a group box disables its children, which is
    // how one switch can grey out the slots.
    for (QWidget* inside :
         {static_cast<QWidget*>(form->Button1), static_cast<QWidget*>(form->Label4)})
        EXPECT_EQ(inside->parentWidget(), form->GroupLance);
    EXPECT_TRUE(form->ButtonOK->isDefault());
    EXPECT_FALSE(form->CheckLance->isChecked());
    EXPECT_FALSE(form->CheckCheap->isChecked());
    EXPECT_EQ(form->font().pixelSize(), 11);
}

TEST_F(PrintDialogTest, ResultsOfButtonsAndKeys) {
    struct Case {
        const char* Name;
        void (*Act)(PrintDialogTest&);
        int Result;
    };
    // The lambdas capture nothing, so they convert to plain function pointers and take the fixture
    // as an argument. Cancel's 1 equals QDialog::Accepted, so only 69 tells OK apart; closing the
    // window gives QDialog::Rejected, which is 0. Neighbouring cases expect different results, so
    // a value left from the previous showing would fail.
    const Case cases[] = {
        {"OK", [](PrintDialogTest& t) { t.form->ButtonOK->click(); }, 69},
        {"Cancel", [](PrintDialogTest& t) { t.form->ButtonCancel->click(); }, 1},
        {"Enter", [](PrintDialogTest& t) { t.Key(Qt::Key_Return); }, 69},
        {"Esc", [](PrintDialogTest& t) { t.Key(Qt::Key_Escape); }, 1},
        {"window button", [](PrintDialogTest& t) { t.form->close(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        Show();
        ASSERT_TRUE(form->isVisible()) << c.Name;
        c.Act(*this);
        EXPECT_FALSE(form->isVisible()) << c.Name;
        EXPECT_EQ(form->result(), c.Result) << c.Name;
    }
}

TEST_F(PrintDialogTest, TabOrder) {
    Show();
    // Keyboard focus exists only in an active window; without it QApplication::focusWidget() could
    // be null in the loop below.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Tab passes over disabled widgets, so the slots must be enabled before the order is walked.
    form->CheckLance->click();
    form->CheckCheap->setFocus();
    // Ink saver, the lance group's slot buttons (the first never takes the focus), Lance
    // Sheet, OK, Cancel.
    const QWidget* expected[] = {form->Button2,    form->Button3,  form->Button4,
                                 form->CheckLance, form->ButtonOK, form->ButtonCancel,
                                 form->CheckCheap};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Opening again starts with the ink-saver box.
    form->ButtonCancel->click();
    Show();
    // Asks the form for its own focus child, which does not depend on the window being active.
    EXPECT_EQ(form->focusWidget(), form->CheckCheap);
}

TEST_F(PrintDialogTest, FirstSlotIsTheEditorsFileName) {
    struct Case {
        int32_t Tech;
        double Tonnage;
        const char* Name;
        const char* Expected;
    };
    // The folder comes from the tech, the tonnage is padded to three digits (20 becomes 020) and
    // blanks in the name become underscores. The design changes after the form was built, so the
    // label has to be refreshed at each showing.
    for (const Case& c : {Case{TechIS, 100, "Big One", "IS/100-Big_One.mch"},
                          Case{Tech3025, 20, "Small", "3025/020-Small.mch"},
                          Case{TechClan, 75, "Test One", "Clan/075-Test_One.mch"}}) {
        NewDesign(design, c.Tech, ForLoading::No);
        design.Tonnage = c.Tonnage;
        SetName(design, c.Name);
        Show();
        EXPECT_EQ(form->Label1->text(), c.Expected);
        form->ButtonCancel->click();
    }
}

TEST_F(PrintDialogTest, LanceTickEnablesTheSlotsButNeverTheFirstButton) {
    Show();
    form->CheckLance->click();
    for (QWidget* w : std::initializer_list<QWidget*>{form->GroupLance, form->Button2,
                                                      form->Button3, form->Button4, form->Label1,
                                                      form->Label2, form->Label3, form->Label4})
        EXPECT_TRUE(w->isEnabled());
    // Enabling a group does not enable a child that was disabled on its own, so this button stays
    // off while its label comes on.
    EXPECT_FALSE(form->Button1->isEnabled());
    form->CheckLance->click();
    EXPECT_FALSE(form->GroupLance->isEnabled());
    EXPECT_FALSE(form->Label2->isEnabled());
    EXPECT_FALSE(form->Button2->isEnabled());
}

TEST_F(PrintDialogTest, ChosenSlotsAndInkSaverCarryOverButLanceStartsOff) {
    Show();
    form->CheckCheap->click();
    form->CheckLance->click();
    // Answers are used in click order: Button2 takes the first, Button3 the second, and Button4
    // gets the empty string.
    answers = {"/home/player/Sheets/Clan/075-Test_One.mch", "/x.mch", ""};
    form->Button2->click();
    form->Button3->click();
    form->Button4->click(); // cancelled: the slot keeps its text
    EXPECT_EQ(fileDialogs, 3);
    EXPECT_EQ(form->Label2->text(), "Clan/075-Test_One.mch");
    EXPECT_EQ(form->Label3->text(), "/x.mch");
    EXPECT_EQ(form->Label4->text(), "Mech 4");
    form->ButtonCancel->click();

    Show();
    EXPECT_FALSE(form->CheckLance->isChecked());
    EXPECT_FALSE(form->GroupLance->isEnabled());
    EXPECT_TRUE(form->CheckCheap->isChecked());
    // The choices survive although the first showing ended with Cancel.
    EXPECT_EQ(form->Label2->text(), "Clan/075-Test_One.mch");
    EXPECT_EQ(form->Label3->text(), "/x.mch");
}

TEST_F(PrintDialogTest, OpenDialogAsksForAnExistingDesignFile) {
    QFileDialog& dialog = form->OpenDialog();
    // The same object comes back on each call, so its settings hold from one choice to the next.
    EXPECT_EQ(&dialog, &form->OpenDialog());
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Mech Files (*.mch)"});
}

TEST(PrintDialog, ShortPathKeepsTheFolderAndTheName) {
    struct Case {
        const char* Path;
        const char* Short;
    };
    // At most the last two parts of the path remain. "/IS/a.mch" loses its leading slash because
    // IS counts as the folder, while "/x.mch" has no folder name and stays whole.
    for (const Case& c :
         {Case{"/home/p/Sheets/Clan/075-Test_One.mch", "Clan/075-Test_One.mch"},
          Case{"Clan/075-Test_One.mch", "Clan/075-Test_One.mch"}, Case{"/x.mch", "/x.mch"},
          Case{"x.mch", "x.mch"}, Case{"/IS/a.mch", "IS/a.mch"}, Case{"", ""}})
        EXPECT_EQ(TFormPrint::ShortPath(c.Path), c.Short) << c.Path;
}

} // namespace
} // namespace kestrel
