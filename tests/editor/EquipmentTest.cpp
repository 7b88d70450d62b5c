// Placing and removing equipment through the editor's mouse, drag and key events: what a drag
// carries, what the pointer shows over each list, what a drop, a double click or a key does to
// the design, the lists and the log.
#include "EditorFixture.h"

#include "model/Slots.h"
#include "model/Weight.h"

#include <QApplication>
#include <QCursor>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace kestrel::test {
namespace {

class EquipmentTest : public EditorTest {
  protected:
    EquipmentTest() {
        ours_.setData(QString::fromLatin1(DragMimeType), DragToken());
        form->show();
    }
    ~EquipmentTest() override { ReleaseKeys(); }

    // A new design of the given size. At 50 tons walking 5 the engine holds all ten heat
    // sinks, so both side torsos start empty.
    void Chassis(double tonnage = 50, int walk = 5, uint32_t flags = 0, int tech = TechIS) {
        NewDesign(form->Design, tech, ForLoading::No);
        form->Design.Flags |= flags;
        form->Design.Tonnage = tonnage;
        form->Design.WalkMP = walk;
        form->Design.RunMP = RunMPFor(walk);
        ResetSlots(form->Design);
        ResetInternal(form->Design);
        form->Design.Weight = ComputeWeight(form->Design);
        form->FillTree();
        form->RefreshAll();
    }
    // Mounts a catalogue entry straight through the model, for setting a design up.
    void Put(const char* name, int loc, AddMode mode = ModeItem) {
        MechDesign& d = form->Design;
        const int row = FindRow(d, name);
        ASSERT_EQ(AddItem(d, row, loc, mode), ResultOk) << name;
        form->RefreshAll();
    }
    void FillTo(int loc, int left) {
        while (form->Design.FreeSlots[loc] > left)
            ASSERT_NO_FATAL_FAILURE(Put("Small Laser", loc));
    }

    // The keyboard as the program reads it when a drag starts.
    void HoldKeys(Qt::KeyboardModifiers keys) {
        if (keys == Qt::NoModifier) return;
        QTest::keyPress(form->Tree,
                        keys.testFlag(Qt::ControlModifier) ? Qt::Key_Control : Qt::Key_Shift, keys);
    }
    void ReleaseKeys() { QTest::keyRelease(form->Tree, Qt::Key_Shift, Qt::NoModifier); }

    CatalogueTree::Item Entry(const char* text) {
        const CatalogueTree::Item found = form->Tree->Find(QString::fromLatin1(text));
        EXPECT_TRUE(found.Valid()) << text;
        return found;
    }
    // Moves the mouse with the left button held, in steps, far enough for a drag to begin.
    static void DragMouse(QWidget* widget, QPoint from) {
        QPoint to = from;
        for (int step = 0; step < 3; ++step) {
            to += QPoint(0, QApplication::startDragDistance());
            QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, QGuiApplication::queryKeyboardModifiers());
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }
    // Presses the left button on a catalogue entry with the keys held, then holds later keys
    // (the same unless given) and moves the mouse. Returns whether the press armed a drag.
    bool DragFromTree(const char* text, Qt::KeyboardModifiers keys = {},
                      std::optional<Qt::KeyboardModifiers> later = std::nullopt) {
        const CatalogueTree::Item entry = Entry(text);
        if (!entry.Valid()) return false;
        form->Tree->ScrollTo(entry);
        QWidget* tree = form->Tree->viewport();
        const QPoint at = form->Tree->ItemRect(entry).center();
        QTest::mousePress(tree, Qt::LeftButton, keys, at);
        const bool armed = form->Tree->DragArmed();
        ReleaseKeys();
        HoldKeys(later.value_or(keys));
        DragMouse(tree, at);
        ReleaseKeys();
        return armed;
    }
    LocationList* Box(int loc) const { return form->Boxes[loc]; }
    QPoint LineAt(int loc, int line) const { return Box(loc)->LineRect(line).center(); }
    // Presses the left button on a line of a location list and moves the mouse. Returns
    // whether the press armed a drag.
    bool DragFromBox(int loc, int line) {
        QTest::mousePress(Box(loc), Qt::LeftButton, {}, LineAt(loc, line));
        const bool armed = Box(loc)->DragArmed();
        DragMouse(Box(loc), LineAt(loc, line));
        return armed;
    }

    // The pointer over a list: it enters and moves inside; true when the drop is accepted.
    // The pointer leaves again unless a drop follows.
    bool Over(int loc, const QMimeData* data = nullptr, bool leave = true) {
        if (data == nullptr) data = &ours_;
        QWidget* list = Box(loc);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              {});
        QApplication::sendEvent(list, &enter);
        const bool accepted = Move(loc, data);
        if (leave || !accepted) {
            QDragLeaveEvent left;
            QApplication::sendEvent(list, &left);
        }
        return accepted;
    }
    bool Move(int loc, const QMimeData* data = nullptr, QPoint at = QPoint(20, 20)) {
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data != nullptr ? data : &ours_,
                            Qt::LeftButton, {});
        QApplication::sendEvent(Box(loc), &move);
        return move.isAccepted();
    }
    // Drops on a list the way the toolkit does: only where the pointer accepted the drop.
    bool DropOn(int loc) {
        if (!Over(loc, nullptr, false)) return false;
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, &ours_, Qt::LeftButton,
                        {});
        QApplication::sendEvent(Box(loc), &drop);
        return true;
    }

    std::string Line(int loc, int line) const { return Box(loc)->Line(line).toStdString(); }
    int CountLines(int loc, const std::string& text) const {
        const std::vector<std::string> lines = Lines(Box(loc));
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (int i = 0; i < form->Log.LineCount; ++i)
            lines.push_back(*form->Log.Lines[i]);
        return lines;
    }
    void Key(int loc, int line, char key) {
        QTest::mouseClick(Box(loc), Qt::LeftButton, {}, LineAt(loc, line));
        QTest::keyClick(Box(loc), key);
    }

  private:
    QMimeData ours_; // what the editor's own drags carry
};

using Keys = Qt::KeyboardModifiers;
constexpr Keys NoKeys{};
constexpr Keys Shift{Qt::ShiftModifier};
constexpr Keys Ctrl{Qt::ControlModifier};

// --- Catalogue drags ---

// The press decides whether a drag may start; the drop adds the item or one lot of its
// ammunition: half the shots and half a ton for "MG" with Ctrl, a full ton otherwise.
TEST_F(EquipmentTest, CatalogueDragsAndWhatTheyAdd) {
    struct Case {
        const char* Text;
        Keys Held;
        bool Armed;
        double Tons;
        const char* Line; // first line of the left torso after the drop
        int Extra;        // of the new entry: shots for ammunition
    };
    const Case cases[] = {
        {"Energy", NoKeys, false, 0, nullptr, 0},
        {"Equipment", NoKeys, false, 0, nullptr, 0},
        {"Medium Laser", Shift, false, 0, nullptr, 0},
        {"Medium Laser", Ctrl, false, 0, nullptr, 0},
        {"Heat Sink", Shift, false, 0, nullptr, 0},
        {"Medium Laser", NoKeys, true, 1.0, " Medium Laser", 0},
        {"MG", Ctrl, true, 0.5, " (@) MG", 100},
        {"MG", Shift, true, 1.0, " (@) MG", 200},
        {"MG", Shift | Ctrl, true, 1.0, " (@) MG", 200},
        {"AC/20", Ctrl, true, 1.0, " (@) AC/20", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " keys " + std::to_string(c.Held.toInt()));
        Chassis();
        form->Drag.reset();
        const double weight = form->Design.Weight;
        EXPECT_EQ(DragFromTree(c.Text, c.Held), c.Armed);
        if (!c.Armed) {
            EXPECT_EQ(form->Drag, nullptr);
            continue;
        }
        ASSERT_NE(form->Drag, nullptr);
        EXPECT_EQ(form->Drag->Tons, c.Tons);
        EXPECT_TRUE(DropOn(LocLT));
        EXPECT_EQ(form->Drag, nullptr);
        EXPECT_EQ(form->Design.Weight, weight + c.Tons);
        EXPECT_EQ(Line(LocLT, 0), c.Line);
        EXPECT_EQ(form->Design.Items[0].Extra, c.Extra);
        EXPECT_TRUE(Log().empty());
    }
}

// Only the left button drags, from the tree and from a list.
TEST_F(EquipmentTest, RightButtonStartsNoDrag) {
    Chassis();
    Put("Medium Laser", LocRA);
    const CatalogueTree::Item laser = Entry("Medium Laser");
    form->Tree->ScrollTo(laser);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        const QPoint entry = form->Tree->ItemRect(laser).center();
        QTest::mousePress(form->Tree->viewport(), button, {}, entry);
        EXPECT_EQ(form->Tree->DragArmed(), button == Qt::LeftButton);
        QTest::mouseRelease(form->Tree->viewport(), button, {}, entry);
        QTest::mousePress(Box(LocRA), button, {}, LineAt(LocRA, 4));
        EXPECT_EQ(Box(LocRA)->DragArmed(), button == Qt::LeftButton);
        QTest::mouseRelease(Box(LocRA), button, {}, LineAt(LocRA, 4));
    }
}

// The keys count when the mouse has moved far enough, not at the press. A key that asks for
// ammunition of a weapon that takes none leaves no drag at all, not even a leftover one.
TEST_F(EquipmentTest, KeysAreReadWhenTheDragStarts) {
    Chassis();
    ASSERT_TRUE(DragFromTree("MG", NoKeys, Ctrl));
    ASSERT_NE(form->Drag, nullptr);
    EXPECT_EQ(form->Drag->Mode, ModeAmmoHalf);
    EXPECT_EQ(form->Drag->Tons, 0.5);

    const MechDesign before = form->Design;
    ASSERT_TRUE(DragFromTree("Medium Laser", NoKeys, Shift));
    EXPECT_EQ(form->Drag, nullptr);
    for (int loc = 0; loc < LocationCount; ++loc)
        EXPECT_FALSE(Over(loc)) << LocationCode(loc);
    form->BoxDragDrop(Box(LocLT), nullptr, 0, 0);
    EXPECT_EQ(form->Design, before);
    EXPECT_TRUE(Log().empty());
}

// The Artemis unit of a launcher takes a slot and a ton of its own and moves with it.
TEST_F(EquipmentTest, ArtemisSlotAndTonComeWithTheLauncher) {
    Chassis(50, 5, FlagArtemisL);
    const double weight = form->Design.Weight;
    ASSERT_TRUE(DragFromTree("MRM 10"));
    EXPECT_EQ(form->Drag->SlotCount, 2);
    EXPECT_EQ(form->Drag->Tons, 3.0);
    ASSERT_TRUE(DragFromTree("LRM 10"));
    EXPECT_EQ(form->Drag->SlotCount, 3);
    EXPECT_EQ(form->Drag->Tons, 6.0);
    ASSERT_TRUE(DropOn(LocLT));
    EXPECT_EQ(form->Design.Weight, weight + 6.0);
    EXPECT_EQ(Line(LocLT, 0), " Artemis L");
    EXPECT_EQ(CountLines(LocLT, " LRM 10"), 2);

    ASSERT_TRUE(DragFromBox(LocLT, 1));
    EXPECT_EQ(form->Drag->SlotCount, 3);
    ASSERT_TRUE(DropOn(LocRA));
    EXPECT_EQ(form->Design.FreeSlots[LocLT], 12);
    EXPECT_EQ(CountLines(LocRA, " Artemis L"), 1);
    EXPECT_EQ(CountLines(LocRA, " LRM 10"), 2);
}

// --- Weapons that spread ---

// A catalogue "AC/20" too big for its list spills into a neighbour along the arm-torso chain,
// never into the head or a leg.
TEST_F(EquipmentTest, SpreadAutocannonFromTheCatalogue) {
    struct Case {
        const char* Name;
        int Target;
        int LeaveLT, LeaveLA, LeaveRT; // free slots left before the drop; -1 leaves the list
        bool Accepted;
        int Spill; // where the rest lands
    };
    const Case cases[] = {
        {"torso spills into the arm", LocLT, 4, -1, -1, true, LocLA},
        {"no neighbour has room", LocLT, 4, 5, -1, false, -1},
        {"arm spills into the torso", LocRA, -1, -1, -1, true, LocRT},
        {"arm never spills into a leg", LocRA, -1, -1, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Chassis(75, 4);
        const std::pair<int, int> leave[] = {
            {LocLT, c.LeaveLT}, {LocLA, c.LeaveLA}, {LocRT, c.LeaveRT}};
        for (const auto& [loc, left] : leave) {
            if (left >= 0) {
                ASSERT_NO_FATAL_FAILURE(FillTo(loc, left));
            }
        }
        const int free = form->Design.FreeSlots[c.Target];
        ASSERT_TRUE(DragFromTree("AC/20"));
        EXPECT_EQ(DropOn(c.Target), c.Accepted);
        if (!c.Accepted) continue;
        EXPECT_EQ(CountLines(c.Target, " AC/20"), free);
        EXPECT_EQ(CountLines(c.Spill, " AC/20"), 10 - free);
    }
}

// The lower part of a spread weapon may go next to the rest of it; once the weapon spans two
// locations its parts stay in those two.
TEST_F(EquipmentTest, LowerPartsOfSpreadWeapons) {
    Chassis(75, 4);
    ASSERT_TRUE(DragFromTree("AC/20"));
    ASSERT_TRUE(DropOn(LocLT));
    ASSERT_EQ(CountLines(LocLT, " AC/20"), 10);

    // The last two slots of a weapon lying wholly in the left torso.
    ASSERT_TRUE(DragFromBox(LocLT, 8));
    EXPECT_TRUE(form->Drag->Partial);
    EXPECT_EQ(form->Drag->SlotCount, 2);
    const std::pair<int, bool> wholly[] = {
        {LocLA, true}, {LocCT, true}, {LocRT, false}, {LocLL, false}};
    for (const auto& [target, accepted] : wholly)
        EXPECT_EQ(Over(target), accepted) << LocationCode(target);
    ASSERT_TRUE(DragFromBox(LocLT, 9));
    ASSERT_TRUE(DropOn(LocCT));
    EXPECT_EQ(CountLines(LocLT, " AC/20"), 9);
    EXPECT_EQ(CountLines(LocCT, " AC/20"), 1);

    // Now it spans LT and CT: its lower parts stay in those two, its block goes next to LT.
    struct Case {
        int From, Line;
        bool Partial;
        std::vector<std::pair<int, bool>> Targets;
        int DropOn; // -1 for none
    };
    const Case spanning[] = {
        {LocLT, 8, 1, {{LocCT, true}, {LocLA, false}, {LocRT, false}}, LocCT},
        {LocCT, 11, 1, {{LocLT, true}, {LocLA, false}, {LocRT, false}}, -1},
        {LocCT, 10, 0, {{LocLA, true}, {LocLT, true}, {LocRT, false}}, -1},
    };
    for (const Case& c : spanning) {
        SCOPED_TRACE(std::string(LocationCode(c.From)) + " line " + std::to_string(c.Line));
        ASSERT_TRUE(DragFromBox(c.From, c.Line));
        EXPECT_EQ(form->Drag->Partial, c.Partial);
        for (const auto& [target, accepted] : c.Targets)
            EXPECT_EQ(Over(target), accepted) << LocationCode(target);
        if (c.DropOn >= 0) {
            EXPECT_TRUE(DropOn(c.DropOn));
        }
    }
    EXPECT_EQ(CountLines(LocLT, " AC/20"), 8);
    EXPECT_EQ(CountLines(LocCT, " AC/20"), 2);
}

// --- Placement rules while dragging ---

TEST_F(EquipmentTest, PlacementRulesShowInThePointer) {
    struct Case {
        const char* Text;
        bool Quad;
        std::vector<int> Accepted;
    };
    const std::vector<int> everywhere = {LocHD, LocLA, LocLT, LocCT, LocRT, LocRA, LocLL, LocRL};
    const Case cases[] = {
        {"CASE", false, {LocLT, LocCT, LocRT}},
        {"Hatchet", false, {LocLA, LocRA}},
        {"Sword", false, {LocLA, LocRA}},
        {"Hatchet", true, {}},
        {"AP Pod", false, {LocLL, LocRL}},
        {"AP Pod", true, {LocLA, LocRA, LocLL, LocRL}},
        {"Jumpjet", false, {LocLT, LocCT, LocRT, LocLL, LocRL}},
        {"Jumpjet", true, everywhere},
        {"Medium Laser", false, everywhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + (c.Quad ? " quad" : " biped"));
        Chassis(50, 5, c.Quad ? uint32_t{FlagQuad} : 0u);
        ASSERT_TRUE(DragFromTree(c.Text));
        for (int loc : everywhere) {
            const bool accepted =
                std::find(c.Accepted.begin(), c.Accepted.end(), loc) != c.Accepted.end();
            EXPECT_EQ(Over(loc), accepted) << LocationCode(loc);
        }
    }
}

// Moved CASE and jump jet slots keep their rules; a torso holds one CASE.
TEST_F(EquipmentTest, MovedFixedItemsKeepTheirRules) {
    Chassis();
    Put("CASE", LocLT);
    Put("Jumpjet", LocRT);
    ASSERT_TRUE(DragFromTree("CASE"));
    EXPECT_FALSE(Over(LocLT));
    EXPECT_TRUE(Over(LocRT));

    ASSERT_TRUE(DragFromBox(LocLT, 0));
    EXPECT_EQ(form->Drag->Code, SlotCase);
    EXPECT_FALSE(Over(LocRA));
    EXPECT_TRUE(DropOn(LocCT));
    EXPECT_EQ(Line(LocCT, 10), " CASE");
    EXPECT_TRUE(form->Design.Has(FlagCaseCT));

    ASSERT_TRUE(DragFromBox(LocRT, 0));
    EXPECT_FALSE(Over(LocHD));
    EXPECT_FALSE(Over(LocLA));
    EXPECT_TRUE(DropOn(LocLL));
    EXPECT_EQ(Line(LocLL, 4), " Jumpjet");
}

// A design that weighs more than its tonnage (as a file may have it) moves nothing.
TEST_F(EquipmentTest, NothingMovesWhileOverTonnage) {
    Chassis();
    Put("Medium Laser", LocLT);
    ASSERT_TRUE(DragFromBox(LocLT, 0));
    EXPECT_TRUE(Over(LocRT));
    form->Design.Tonnage = 20;
    form->RefreshAll();
    ASSERT_TRUE(DragFromBox(LocLT, 0));
    for (int loc = 0; loc < LocationCount; ++loc)
        EXPECT_FALSE(Over(loc)) << LocationCode(loc);
    EXPECT_EQ(Line(LocLT, 0), " Medium Laser");
}

// --- The pointer's answer ---

// The answer is worked out as the pointer enters a list and holds while it stays inside.
TEST_F(EquipmentTest, AnswerHoldsInsideAListAndIsWorkedOutOnEntering) {
    Chassis();
    ASSERT_TRUE(DragFromTree("Medium Laser"));
    EXPECT_TRUE(Over(LocLT, nullptr, false));
    EXPECT_TRUE(form->DragAccepted);

    form->Design.Weight = form->Design.Tonnage; // no room for another ton from now on
    EXPECT_TRUE(Move(LocLT));
    QDragLeaveEvent leave;
    QApplication::sendEvent(Box(LocLT), &leave);
    EXPECT_FALSE(Over(LocLT));
    EXPECT_FALSE(form->DragAccepted);
}

TEST_F(EquipmentTest, ListsRefuseForeignDragsAndDragsWithoutARecord) {
    Chassis();
    EXPECT_FALSE(Over(LocLT)); // no drag in progress
    ASSERT_TRUE(DragFromTree("Medium Laser"));
    QMimeData text;
    text.setText(QString::fromLatin1("Medium Laser"));
    EXPECT_FALSE(Over(LocLT, &text));
    EXPECT_TRUE(Over(LocLT));
}

// The editor of another program drags in the same format but with a token of its own: the
// lists refuse it, even while this form still holds what a click on a line left ready for a
// drag that never came, and a drop of it changes nothing.
TEST_F(EquipmentTest, ListsRefuseTheDragsOfAnotherProgram) {
    Chassis();
    Put("Medium Laser", LocLT);
    QTest::mouseClick(Box(LocLT), Qt::LeftButton, {}, LineAt(LocLT, 0));
    ASSERT_NE(form->Drag, nullptr);
    QMimeData theirs;
    theirs.setData(QString::fromLatin1(DragMimeType), DragToken() + "-another");
    EXPECT_FALSE(Over(LocRT, &theirs));
    const MechDesign before = form->Design;
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, &theirs, Qt::LeftButton, {});
    QApplication::sendEvent(Box(LocRT), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(form->Design, before);
    // What this program drags is taken as before.
    EXPECT_TRUE(Over(LocRT));
}

// The two-pixel frame around a list's lines takes no drop: the pointer refuses there, and
// the answer is worked out again once it comes back over the lines.
TEST_F(EquipmentTest, FrameOfAListTakesNoDrop) {
    Chassis();
    ASSERT_TRUE(DragFromTree("Medium Laser"));
    EXPECT_TRUE(Over(LocLT, nullptr, false));
    for (QPoint frame : {QPoint(1, 30), QPoint(70, 30), QPoint(30, 0), QPoint(30, 159)})
        EXPECT_FALSE(Move(LocLT, nullptr, frame)) << frame.x() << "," << frame.y();
    form->DragAccepted = false; // the form works the answer out again on entering
    EXPECT_TRUE(Move(LocLT, nullptr, QPoint(2, 30)));
    EXPECT_TRUE(form->DragAccepted);
    EXPECT_TRUE(Move(LocLT, nullptr, QPoint(69, 157)));
    QDragLeaveEvent leave;
    QApplication::sendEvent(Box(LocLT), &leave);
}

// A drag from a list starts only once the mouse has moved past the drag distance.
TEST_F(EquipmentTest, ListDragWaitsForTheDragDistance) {
    Chassis();
    Put("Medium Laser", LocLT);
    LocationList* box = Box(LocLT);
    const QPoint at = LineAt(LocLT, 0);
    QTest::mousePress(box, Qt::LeftButton, {}, at);
    ASSERT_TRUE(box->DragArmed());
    const int distance = QApplication::startDragDistance();
    for (int dy : {1, distance / 2, distance, distance + 1}) {
        const QPoint to = at + QPoint(0, dy);
        QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(box, &move);
        EXPECT_EQ(box->DragArmed(), dy <= distance) << dy;
    }
    QTest::mouseRelease(box, Qt::LeftButton, {}, at);
}

// --- Drops ---

TEST_F(EquipmentTest, DropOnItsOwnListChangesNothing) {
    Chassis();
    Put("Medium Laser", LocLT);
    const MechDesign before = form->Design;
    ASSERT_TRUE(DragFromBox(LocLT, 0));
    ASSERT_TRUE(DropOn(LocLT));
    EXPECT_EQ(form->Design, before);
    EXPECT_EQ(form->Drag, nullptr);
    EXPECT_TRUE(Log().empty());
}

// Whatever the model refuses on drop leaves the design as it was and says why in the log. The
// pointer would refuse some of these drops; the drop itself must hold all the same.
TEST_F(EquipmentTest, RefusedDropsSayWhy) {
    struct Case {
        const char* Message;
        int Target;
        std::function<void()> Prepare;
    };
    auto clanComputer = [this](int loc) {
        Chassis(50, 5, 0, TechClan);
        Put("Large ER Laser", LocLT);
        Put("Medium ER Laser", LocLT);
        Put("Targ.Comp", loc); // five tons of weapons: the computer has one slot
    };
    const Case cases[] = {
        {"Couldn't add item: bad index", LocLT,
         [this] {
             form->Drag =
                 std::make_unique<DragItem>(DragItem{FromCatalogue, ModeItem, 999, 1, false, 1.0});
         }},
        {"Couldn't add item: too heavy", LocRT,
         [this] {
             Put("AC/20", LocLT);
             DragFromTree("Gauss Rifle");
         }},
        {"Couldn't add item: too big", LocHD, [this] { DragFromTree("PPC"); }},
        {"Couldn't add item: jump cannot exceed walk", LocLT,
         [this] {
             for (int i = 0; i < 5; ++i)
                 Put("Jumpjet", LocRT);
             DragFromTree("Jumpjet");
         }},
        {"Couldn't add item: more than one not allowed", LocRT,
         [this] {
             Put("MASC", LocLT);
             DragFromTree("MASC");
         }},
        {"MASC is incompatible with TSM", LocLT,
         [this] {
             form->Design.Flags |= FlagTSM;
             DragFromTree("MASC");
         }},
        {"That item cannot be placed here", LocLA,
         [this] {
             Put("Hatchet", LocLA);
             DragFromTree("Sword");
         }},
        {"Couldn't fit bigger targetting computer", LocLT,
         [&] {
             clanComputer(LocHD); // and the head has no slot left for it to grow
             DragFromTree("Medium ER Laser");
         }},
        {"Couldn't fit heavier targetting computer", LocLT,
         [&] {
             clanComputer(LocRT);
             // Armour up to one ton short of the tonnage: room for the laser, not its computer.
             MechDesign& d = form->Design;
             d.ArmourTons = d.Tonnage - 1.0 - d.Weight;
             d.Weight = ComputeWeight(d);
             form->RefreshAll();
             DragFromTree("Medium ER Laser");
         }},
        {"Couldn't move item: no room", LocHD,
         [this] {
             Put("PPC", LocLT);
             DragFromBox(LocLT, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        Chassis();
        c.Prepare();
        ASSERT_NE(form->Drag, nullptr);
        const MechDesign before = form->Design;
        const size_t logged = Log().size();
        form->BoxDragDrop(Box(c.Target), nullptr, 0, 0);
        EXPECT_EQ(form->Design, before);
        const std::vector<std::string> log = Log();
        EXPECT_EQ(std::vector<std::string>(log.begin() + logged, log.end()),
                  std::vector<std::string>{c.Message});
        EXPECT_EQ(form->Drag, nullptr);
    }
    const std::vector<std::string> shown = Lines(form->ListBox);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "Couldn't move item: no room");
}

// A drag let go over a list that refuses it ends, for the toolkit, as the pointer leaving that
// list with no button held: the log names the item and the rule. A drag that only passes
// over the list, or is given up with the button still held, logs nothing.
TEST_F(EquipmentTest, DropsLetGoOverARefusingListSayWhy) {
    struct Case {
        const char* Message;
        int Target;
        std::function<void()> Prepare;
    };
    const Case cases[] = {
        {"Couldn't add Gauss Rifle: too heavy", LocRT,
         [this] {
             Put("AC/20", LocLT);
             DragFromTree("Gauss Rifle");
         }},
        {"Couldn't add PPC: no room in the head", LocHD, [this] { DragFromTree("PPC"); }},
        {"Couldn't add PPC: no room in the front left leg", LocLA,
         [this] {
             Chassis(50, 5, FlagQuad); // a quad's arms are its front legs
             DragFromTree("PPC");
         }},
        {"Couldn't add CASE: the left torso has CASE already", LocLT,
         [this] {
             Put("CASE", LocLT);
             DragFromTree("CASE");
         }},
        {"Couldn't add CASE: CASE goes only in a torso", LocLA, [this] { DragFromTree("CASE"); }},
        {"Couldn't add Hatchet: it goes only in an arm", LocLL,
         [this] {
             Chassis(20, 5); // a hatchet of two slots, which the leg has free
             DragFromTree("Hatchet");
         }},
        {"Couldn't add Jumpjet: no jump jets in the head or the arms", LocRA,
         [this] { DragFromTree("Jumpjet"); }},
        {"Couldn't add AP Pod: AP Pods go only in the legs", LocCT,
         [this] { DragFromTree("AP Pod"); }},
        {"Couldn't add SRM 6 ammo: no room in the head", LocHD,
         [this] {
             FillTo(LocHD, 0);
             DragFromTree("SRM 6", Shift);
         }},
        {"Couldn't move PPC: no room in the head", LocHD,
         [this] {
             Put("PPC", LocLT);
             DragFromBox(LocLT, 0);
         }},
        {"Couldn't move Jumpjet: no jump jets in the head or the arms", LocLA,
         [this] {
             Put("Jumpjet", LocRT);
             DragFromBox(LocRT, 0);
         }},
    };
    const QPoint home = QCursor::pos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        Chassis();
        c.Prepare();
        ASSERT_NE(form->Drag, nullptr);
        const MechDesign before = form->Design;
        const std::vector<std::string> log = Log();
        // Passing over the list, the pointer elsewhere when it leaves.
        QCursor::setPos(form->mapToGlobal(QPoint(2, 440)));
        EXPECT_FALSE(Over(c.Target));
        EXPECT_EQ(Log(), log);
        // Given up with the button held (Escape) while over the list.
        QCursor::setPos(Box(c.Target)->mapToGlobal(LineAt(c.Target, 0)));
        QTest::mousePress(form->ListBox, Qt::LeftButton);
        EXPECT_FALSE(Over(c.Target));
        QTest::mouseRelease(form->ListBox, Qt::LeftButton);
        EXPECT_EQ(Log(), log);
        // Let go over the list.
        EXPECT_FALSE(Over(c.Target));
        std::vector<std::string> expected = log;
        expected.push_back(c.Message);
        EXPECT_EQ(Log(), expected);
        EXPECT_EQ(form->Design, before);
    }
    QCursor::setPos(home);
}

// --- Selection, double click and keys ---

// The arrow, page, Home and End keys move the selection within a list, and a list that the
// keys select in becomes the selected one.
TEST_F(EquipmentTest, KeysMoveTheSelection) {
    QTest::mouseClick(Box(LocCT), Qt::LeftButton, {}, LineAt(LocCT, 1));
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Up, 0},        {Qt::Key_Up, 0},
                                            {Qt::Key_PageDown, 12}, {Qt::Key_Down, 12},
                                            {Qt::Key_Home, 0},      {Qt::Key_End, 12}};
    for (const auto& [key, line] : keys) {
        QTest::keyClick(Box(LocCT), key);
        EXPECT_EQ(Box(LocCT)->ItemIndex(), line) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(form->SelectedBox, LocCT);
    Box(LocLT)->setFocus();
    QTest::keyClick(Box(LocLT), Qt::Key_Down);
    EXPECT_EQ(form->SelectedBox, LocLT);
    EXPECT_GE(Box(LocLT)->ItemIndex(), 0);
    EXPECT_EQ(Box(LocCT)->ItemIndex(), -1);
}

TEST_F(EquipmentTest, OneListHoldsTheSelection) {
    QTest::mouseClick(Box(LocLT), Qt::LeftButton, {}, LineAt(LocLT, 2));
    EXPECT_EQ(form->SelectedBox, LocLT);
    EXPECT_EQ(Box(LocLT)->ItemIndex(), 2);
    QTest::mouseClick(Box(LocCT), Qt::LeftButton, {}, LineAt(LocCT, 1));
    EXPECT_EQ(form->SelectedBox, LocCT);
    EXPECT_EQ(Box(LocLT)->ItemIndex(), -1);
    EXPECT_EQ(Box(LocCT)->ItemIndex(), 1);
    QTest::mouseClick(Box(LocCT), Qt::LeftButton, {}, LineAt(LocCT, 3));
    EXPECT_EQ(form->SelectedBox, LocCT);
    EXPECT_EQ(Box(LocCT)->ItemIndex(), 3);
}

// A design keeps at least ten heat sinks; anything else the player mounted goes.
TEST_F(EquipmentTest, DoubleClickTakesItemsOut) {
    // The new 20-ton design walks 1: its ten heat sinks lie in the side torsos.
    ASSERT_EQ(Line(LocLT, 0), " Heat Sink");
    const MechDesign skeleton = form->Design;
    QTest::mouseDClick(Box(LocLT), Qt::LeftButton, {}, LineAt(LocLT, 0));
    EXPECT_EQ(form->Design, skeleton);
    EXPECT_EQ(Line(LocLT, 0), " Heat Sink");

    ASSERT_TRUE(DragFromTree("Heat Sink"));
    ASSERT_TRUE(DropOn(LocLA));
    EXPECT_EQ(form->LabelSinks->text(), "Heatsinks: 11");
    QTest::mouseDClick(Box(LocLT), Qt::LeftButton, {}, LineAt(LocLT, 0));
    EXPECT_EQ(form->Design.HeatSinks, 10);
    EXPECT_EQ(form->LabelSinks->text(), "Heatsinks: 10");
    EXPECT_EQ(CountLines(LocLT, " Heat Sink"), 4);
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 6.5/20");

    // A fixed part stays.
    const MechDesign before = form->Design;
    QTest::mouseDClick(Box(LocHD), Qt::LeftButton, {}, LineAt(LocHD, 2));
    EXPECT_EQ(form->Design, before);

    ASSERT_TRUE(DragFromTree("Medium Laser"));
    ASSERT_TRUE(DropOn(LocRA));
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 7.5/20");
    QTest::mouseDClick(Box(LocRA), Qt::LeftButton, {}, LineAt(LocRA, 4));
    EXPECT_EQ(Line(LocRA, 4), " ------");
    EXPECT_EQ(form->LabelWeight->text(), "Weight: 6.5/20");
    EXPECT_TRUE(Log().empty());
}

// "r" marks a weapon as facing rear and takes the mark off again; nothing else faces rear.
TEST_F(EquipmentTest, RearKey) {
    struct Case {
        const char* Text;
        AddMode Mode;
        int Loc;
        bool Quad;
        const char* Plain;
        const char* Rear;    // the line after the key, or nullptr when it stays as it was
        const char* Refusal; // what the log says to each refused key
    };
    const Case cases[] = {
        {"Medium Laser", ModeItem, LocLT, false, " Medium Laser", " (R)Medium Laser", nullptr},
        {"Medium Laser", ModeItem, LocRA, true, " Medium Laser", " (R)Medium Laser", nullptr},
        {"Medium Laser", ModeItem, LocRA, false, " Medium Laser", nullptr,
         "Couldn't mount Medium Laser rear: no rear mount in the right arm"},
        {"MG", ModeAmmo, LocLT, false, " (@) MG", nullptr,
         "Couldn't mount MG ammo rear: only weapons face rear"},
        {"C3 Slave", ModeItem, LocLT, false, " C3 Slave", nullptr,
         "Couldn't mount C3 Slave rear: only weapons face rear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " in " + LocationCode(c.Loc));
        Chassis(50, 5, c.Quad ? uint32_t{FlagQuad} : 0u);
        Put(c.Text, c.Loc, c.Mode);
        const std::vector<std::string> before = Log();
        const int line = FirstRowOf(form->Design, c.Loc, ItemBit);
        ASSERT_EQ(Line(c.Loc, line), c.Plain);
        Key(c.Loc, line, 'r');
        EXPECT_EQ(Line(c.Loc, line), c.Rear != nullptr ? c.Rear : c.Plain);
        Key(c.Loc, line, 'R');
        EXPECT_EQ(Line(c.Loc, line), c.Plain);
        std::vector<std::string> expected = before;
        if (c.Refusal != nullptr) expected.insert(expected.end(), 2, c.Refusal);
        EXPECT_EQ(Log(), expected);
    }
}

// "o" pod-mounts both parts of a spread weapon and refreshes both lists.
TEST_F(EquipmentTest, PodKeyMarksBothPartsOfASpreadWeapon) {
    Chassis(75, 4);
    FillTo(LocLT, 4);
    ASSERT_TRUE(DragFromTree("AC/20"));
    ASSERT_TRUE(DropOn(LocLT));
    ASSERT_EQ(CountLines(LocLA, " AC/20"), 6);
    const int line = FirstRowOf(form->Design, LocLT, ItemBit + form->Design.ItemCount - 1);
    Key(LocLT, line, 'o');
    EXPECT_EQ(CountLines(LocLT, "*AC/20"), 4);
    EXPECT_EQ(CountLines(LocLA, "*AC/20"), 6);
    EXPECT_EQ(Box(LocLT)->ItemIndex(), line);
    QTest::keyClick(Box(LocLT), 'O');
    EXPECT_EQ(CountLines(LocLT, " AC/20"), 4);
    EXPECT_EQ(CountLines(LocLA, " AC/20"), 6);
    EXPECT_TRUE(Log().empty());
}

TEST_F(EquipmentTest, PodKeyLeavesMascAndLoneArtemisAlone) {
    Chassis(50, 5, FlagArtemisL);
    Put("MASC", LocRT);
    Put("LRM 10", LocLT);
    const MechDesign before = form->Design;
    Key(LocRT, 0, 'o');
    EXPECT_EQ(Line(LocRT, 0), " MASC");
    ASSERT_EQ(Line(LocLT, 0), " Artemis L");
    Key(LocLT, 0, 'O');
    EXPECT_EQ(form->Design, before);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"Couldn't pod-mount MASC: MASC is never pod-mounted",
                                        "Can't put lone Artemis systems directly into pods"}));
}

// A pod mark on the cockpit or the engine could not be saved: the key leaves them alone, and
// says so.
TEST_F(EquipmentTest, PodKeyLeavesTheCockpitAndEngineAlone) {
    const MechDesign before = form->Design;
    Key(LocHD, 2, 'o');
    Key(LocCT, 0, 'O');
    EXPECT_EQ(Line(LocHD, 2), " Cockpit");
    EXPECT_EQ(Line(LocCT, 0), " Engine");
    EXPECT_EQ(form->Design, before);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"Couldn't pod-mount Cockpit: it is part of the chassis",
                                        "Couldn't pod-mount Engine: it is part of the chassis"}));
}

// On a 3025 design the pod key does nothing but say why: not even the list is drawn again.
TEST_F(EquipmentTest, PodKeyDoesNothingOnA3025Design) {
    Chassis(50, 5, 0, Tech3025);
    Put("Medium Laser", LocLT);
    const MechDesign before = form->Design;
    QTest::mouseClick(Box(LocLT), Qt::LeftButton, {}, LineAt(LocLT, 0));
    Box(LocLT)->SetLine(1, QString::fromLatin1("untouched"));
    for (char key : {'o', 'O'})
        QTest::keyClick(Box(LocLT), key);
    EXPECT_EQ(form->Design, before);
    EXPECT_EQ(Line(LocLT, 1), "untouched");
    EXPECT_EQ(Line(LocLT, 0), " Medium Laser");
    EXPECT_EQ(Log(), std::vector<std::string>(
                         2, "Couldn't pod-mount Medium Laser: no pods on 3025 designs"));
}

} // namespace
} // namespace kestrel::test
