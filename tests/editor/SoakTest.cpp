// A long random session on a real editor: thousands of clicks and control changes of every kind,
// each followed by a check that the design keeps its rules, that the controls show the design,
// and that a refused edit left the design as it was to the byte. Every hundred steps the design
// is saved and loaded back, and must load as a valid design.
//
// The session is seeded: KESTREL_SOAK_SEED=<n> replays one seed, and a failure names its seed,
// its step and the last actions.
#include "ControlSnapshot.h"
#include "EditorFixture.h"

#include "../model/Invariants.h"
#include "files/DesignFile.h"
#include "model/Armour.h"
#include "model/Options.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <QFile>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <numeric>
#include <random>

namespace kestrel::test {

namespace {

// Drives an editor form through pseudo-random user actions and tests the outcome of each against
// the model's rules. For each step Run empties the message log, keeps a byte copy of the design,
// lets RandomAction perform one action through the form's controls and handlers, and then calls
// Check, which needs both the empty log and the copy to judge a refusal. Random choices all come
// from one generator through Pick, so a seed fixes the session as long as the number and order of
// draws stay the same. At intervals SaveAndLoad passes the design through a file, and the session
// goes on from what was loaded.
constexpr int Steps = 5000;
constexpr int SaveEvery = 100;

class SoakTest : public EditorTest {
  protected:
    explicit SoakTest() : rng_(0) {}

    // Returns at the first failed check, since later steps would build on a design already known
    // to be broken. ADD_FAILURE does not end the test by itself, so the caller has to look at
    // HasFailure afterwards.
    void Run(uint32_t seed) {
        seed_ = seed;
        rng_.seed(seed);
        for (step_ = 1; step_ <= Steps; ++step_) {
            // Has to come before the action: Check takes a line in the log for a message of this
            // step, so a leftover refusal would make the next successful edit look like a refusal
            // that changed the design.
            ClearLog();
            // Copies raw bytes rather than assigning, because assignment need not carry over
            // padding and the memcmp calls compare padding too. This is valid only while
            // MechDesign stays trivially copyable.
            std::memcpy(&before_, &form->Design, sizeof before_);
            const std::string action = RandomAction();
            history_.push_back(action);
            if (history_.size() > 12) history_.pop_front();
            if (!Check(action)) return;
            if (form->Log.LineCount > 0) ++refusals_;
            if (std::memcmp(&before_, &form->Design, sizeof before_) != 0) ++changes_;
            // Runs after the counts, because SaveAndLoad clears the log and replaces the design,
            // and both are counted above. With 5000 steps and an interval of 100 it runs 50 times
            // a seed.
            if (step_ % SaveEvery == 0 && !SaveAndLoad()) return;
        }
        std::printf("seed %u: %d steps, %d changed the design, %d were refused with a message\n",
                    seed, Steps, changes_, refusals_);
        changes_ = refusals_ = 0;
    }

  protected:
    // --- Random actions ---

    int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    // The thresholds are running totals out of 100, so the width of each band is its share: rolls
    // 0 to 17 move an armour bar (18 in 100), 63 alone begins a new design (1 in 100) and 96 to 99
    // press a key. A new band has to keep the totals ascending, and moving a threshold gives the
    // seeds different sessions.
    std::string RandomAction() {
        const int roll = Pick(100);
        if (roll < 18) return MoveBar();
        if (roll < 36) return StepUpDown();
        if (roll < 40) return Click(form->ButtonAMax, "Max");
        if (roll < 44) return Click(form->ButtonABal, "Balance");
        if (roll < 54) return ClickOption();
        if (roll < 61) return ClickArm();
        if (roll < 63) return Click(form->CheckQuad, "Quad");
        if (roll < 64) return NewDesignButton();
        if (roll < 82) return DropFromCatalogue();
        if (roll < 88) return MoveBetweenLists();
        if (roll < 96) return DoubleClick();
        return PressKey();
    }

    std::string Click(QAbstractButton* button, const char* name) {
        button->click();
        return name;
    }

    std::string MoveBar() {
        const int index = Pick(ArmourCount);
        QScrollBar* bar = form->ScrollBars[index];
        const int how = Pick(4);
        if (how == 0) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else if (how == 1) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else if (how == 2) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        } else {
            // Jumps to any value from 0 to the maximum, both included, hence the 1 added before
            // the draw. It also keeps Pick from dividing by zero when the maximum is 0.
            bar->setValue(Pick(bar->maximum() + 1));
        }
        return "bar " + std::to_string(index) + " how " + std::to_string(how);
    }

    std::string StepUpDown() {
        UpDown* const spins[] = {form->SpinWeight, form->SpinMP, form->SpinSinks, form->SpinArmour};
        const int which = Pick(4);
        const bool up = Pick(3) != 0; // designs grow more often than they shrink
        up ? spins[which]->ClickUp() : spins[which]->ClickDown();
        return "spin " + std::to_string(which) + (up ? " up" : " down");
    }

    std::string ClickOption() {
        QCheckBox* const boxes[] = {form->CheckEndo, form->CheckFeFi, form->CheckXL,
                                    form->CheckDSHS, form->CheckArtS, form->CheckArtL,
                                    form->CheckTSM};
        QCheckBox* box = boxes[Pick(7)];
        box->click();
        return "option " + box->text().toStdString();
    }

    std::string ClickArm() {
        QCheckBox* box = Pick(2) == 0 ? form->CheckLAct : form->CheckRAct;
        box->click();
        return "arm " + box->text().toStdString();
    }

    std::string NewDesignButton() {
        QPushButton* const buttons[] = {form->ButtonNewIS, form->ButtonNewCL, form->ButtonNew30};
        QPushButton* button = buttons[Pick(3)];
        button->click();
        return button->text().toStdString();
    }

    // A drop on a list as the pointer makes it: only where the list accepted the drag.
    std::string Drop(int target) {
        bool accept = false;
        LocationList* box = form->Boxes[target];
        form->BoxDragOver(box, nullptr, 10, 10, DragEnter, accept);
        if (!accept) {
            form->BoxDragOver(box, nullptr, 0, 0, DragLeave, accept);
            form->Drag.reset();
            return " refused by the pointer";
        }
        emit box->DragDrop(nullptr, 10, 10);
        return " dropped";
    }

    std::string DropFromCatalogue() {
        const MechDesign& d = form->Design;
        // Flattens the half-open row ranges of the groups into one list, so a row's chance does
        // not depend on the size of its group. A group from 3 to 6 adds rows 3, 4 and 5.
        std::vector<int32_t> rows;
        for (const CatalogueGroup& group : CatalogueGroups(d.Table)) {
            for (int32_t row = group.First; row < group.End; ++row)
                rows.push_back(row);
        }
        const int32_t row = rows[Pick(static_cast<int>(rows.size()))];
        const int keys = Pick(5); // mostly the item itself
        const bool shift = keys == 3;
        const bool ctrl = keys == 4;
        const char* name = d.Table[row].Name;
        std::string action =
            std::string("catalogue ") + name + (shift ? " shift" : "") + (ctrl ? " ctrl" : "");
        form->Drag.reset();
        // Returns before a target is drawn, so how many numbers an action uses depends on the
        // design as well. A replay still matches, because every seed starts from the same kind of
        // new design.
        if (!TreeDragAllowed(d, name, shift, ctrl)) return action + " not draggable";
        form->Drag = std::make_unique<DragItem>(TreeDragItem(d, name, shift, ctrl));
        const int target = Pick(LocationCount);
        return action + " to " + std::to_string(target) + Drop(target);
    }

    std::string MoveBetweenLists() {
        const int from = Pick(LocationCount);
        LocationList* box = form->Boxes[from];
        // Pick divides by its argument, so the list must not be empty. A passed Check ensures
        // that, as it wants one line more than the location has slots; that extra line can be
        // picked too.
        const int line = Pick(box->Count());
        box->SetItemIndex(line);
        // Emptied first, so a Drag that is set after BoxMouseDown comes from this press and not
        // from an earlier drag.
        form->Drag.reset();
        form->BoxMouseDown(box, Qt::LeftButton);
        std::string action = "move " + std::to_string(from) + ":" + std::to_string(line);
        if (!form->Drag) return action + " nothing to drag";
        const int target = Pick(LocationCount);
        return action + " to " + std::to_string(target) + Drop(target);
    }

    std::string DoubleClick() {
        const int loc = Pick(LocationCount);
        LocationList* box = form->Boxes[loc];
        const int line = Pick(box->Count());
        box->SetItemIndex(line);
        emit box->DblClick();
        return "double click " + std::to_string(loc) + ":" + std::to_string(line);
    }

    std::string PressKey() {
        const int loc = Pick(LocationCount);
        LocationList* box = form->Boxes[loc];
        const int line = Pick(box->Count());
        box->SetItemIndex(line);
        char key = "oOrR"[Pick(4)];
        emit box->KeyPress(key);
        return std::string("key ") + key + " " + std::to_string(loc) + ":" + std::to_string(line);
    }

    // --- Checks ---

    void ClearLog() {
        form->Log.Lines.fill(std::nullopt);
        form->Log.LineCount = 0;
        form->ListBox->Clear();
    }

    // A message that reports a change rather than refusing one.
    static bool ReportsAChange(const std::string& message) {
        return message == RemoveTooMuchArmourMessage || message.rfind("Saved ", 0) == 0;
    }

    std::string Where(const std::string& action) const {
        std::string text = "seed " + std::to_string(seed_) +
                           " (KESTREL_SOAK_SEED=" + std::to_string(seed_) + " replays it), step " +
                           std::to_string(step_) + ", action \"" + action + "\"; last actions:";
        for (const std::string& earlier : history_)
            text += "\n  " + earlier;
        return text;
    }

    // Consistent runs before the refusal test, so a design that is both broken and changed by a
    // refused edit is reported as broken.
    bool Check(const std::string& action) {
        // Outside Save and Load a box means the design broke a rule the model keeps.
        if (dialogs.Boxes().size() != boxesSeen_) {
            ADD_FAILURE() << "a box \"" << dialogs.Boxes().back().Text.toStdString()
                          << "\" was shown\n"
                          << Where(action);
            return false;
        }
        const ::testing::AssertionResult result = Consistent();
        if (!result) {
            ADD_FAILURE() << result.message() << "\n" << Where(action);
            return false;
        }
        // The first line alone decides, and it may be read only when LineCount is above 0, since
        // ClearLog leaves the lines without a value.
        const bool refused = form->Log.LineCount > 0 && !ReportsAChange(*form->Log.Lines[0]);
        if (refused && std::memcmp(&before_, &form->Design, sizeof before_) != 0) {
            ADD_FAILURE() << "refusal \"" << *form->Log.Lines[0] << "\" changed the design\n"
                          << Where(action);
            return false;
        }
        return true;
    }

    ::testing::AssertionResult Consistent() const {
        const MechDesign& d = form->Design;
        auto fail = [](const std::string& why) { return ::testing::AssertionFailure() << why; };
        const ::testing::AssertionResult rules = testing::DesignIsConsistent(d);
        if (!rules) return rules;
        const ::testing::AssertionResult kept = testing::EditKeptRules(d);
        if (!kept) return kept;

        const int32_t placed = std::accumulate(std::begin(d.Armour), std::end(d.Armour), 0);
        if (form->ArmourAllocated != placed)
            return fail("ArmourAllocated " + std::to_string(form->ArmourAllocated) + ", placed " +
                        std::to_string(placed));
        if (form->ArmourAvailable != ArmourPoints(d)) return fail("ArmourAvailable is stale");
        if (placed > form->ArmourAvailable) return fail("more armour placed than bought");
        for (int32_t i = 0; i < ArmourCount; ++i) {
            if (d.Armour[i] < 0 || d.Armour[i] > ArmourBarMaximum(d, i))
                return fail("armour position " + std::to_string(i) + " outside 0.." +
                            std::to_string(ArmourBarMaximum(d, i)));
        }
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const int32_t rear = FrontRearPartner(loc);
            if (d.Armour[loc] + (rear >= 0 ? d.Armour[rear] : 0) > ArmourMaximum(d, loc))
                return fail(std::string("front and rear above the maximum in ") +
                            LocationCode(loc));
        }
        if (d.Weight != ComputeWeight(d)) return fail("stored weight differs from the design's");
        if (d.Weight > d.Tonnage) return fail("heavier than its tonnage");
        if (EngineRating(d) > 400) return fail("engine rating above 400");
        if (d.RunMP != RunMPFor(d.WalkMP)) return fail("running MP does not follow walking MP");
        return ControlsShowTheDesign();
    }

    ::testing::AssertionResult ControlsShowTheDesign() const {
        const MechDesign& d = form->Design;
        auto fail = [](const std::string& why) { return ::testing::AssertionFailure() << why; };
        if (form->SpinWeight->Position() != static_cast<int>(d.Tonnage)) return fail("tonnage");
        if (form->SpinMP->Position() != d.WalkMP) return fail("walking MP control");
        if (form->SpinSinks->Position() != d.HeatSinks) return fail("heat sink control");
        // The control counts half tons: 9.5 tons must show as 19.
        if (form->SpinArmour->Position() != static_cast<int>(d.ArmourTons * 2.0))
            return fail("armour control");
        for (int32_t i = 0; i < ArmourCount; ++i) {
            if (form->ScrollBars[i]->value() != d.Armour[i])
                return fail("armour bar " + std::to_string(i) + " shows " +
                            std::to_string(form->ScrollBars[i]->value()) + ", design holds " +
                            std::to_string(d.Armour[i]));
        }
        char text[64];
        std::snprintf(text, sizeof text, "%d/%d points", form->ArmourAllocated,
                      form->ArmourAvailable);
        if (form->LabelPoints->text().toStdString() != text) return fail("points label");
        std::snprintf(text, sizeof text, "Weight: %.1f/%2.0f", d.Weight, d.Tonnage);
        if (form->LabelWeight->text().toStdString() != text) return fail("weight label");
        const std::pair<QCheckBox*, uint32_t> options[] = {
            {form->CheckEndo, FlagEndo},     {form->CheckFeFi, FlagFerro},
            {form->CheckXL, FlagXL},         {form->CheckDSHS, FlagDSHS},
            {form->CheckArtS, FlagArtemisS}, {form->CheckArtL, FlagArtemisL},
            {form->CheckTSM, FlagTSM},       {form->CheckQuad, FlagQuad}};
        for (const auto& [box, flag] : options) {
            if (box->isChecked() != d.Has(flag)) return fail("box " + box->text().toStdString());
        }
        const std::pair<QCheckBox*, int32_t> arms[] = {{form->CheckLAct, LocLA},
                                                       {form->CheckRAct, LocRA}};
        for (const auto& [box, arm] : arms) {
            // Reads the three-way state, because isChecked would not tell a partial tick from a
            // full one.
            const Qt::CheckState state = box->checkState();
            const ArmShape shape = ArmActuators(d, arm);
            const bool agrees = (state == Qt::Checked && shape == ArmShape::Full) ||
                                (state == Qt::PartiallyChecked && shape == ArmShape::NoHand) ||
                                (state == Qt::Unchecked && shape == ArmShape::NoLowerArm);
            if (!agrees) return fail("actuator box " + box->text().toStdString());
        }
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const std::vector<std::string> lines = Lines(form->Boxes[loc]);
            const int32_t capacity = SlotCapacity(d, loc);
            // A list has one line for each slot and one more. The count is tested first because
            // the loop below indexes lines by slot: 12 slots need 13 lines, of which 0 to 11 are
            // compared with the slot labels.
            if (static_cast<int32_t>(lines.size()) != capacity + 1)
                return fail(std::string("line count of ") + LocationCode(loc));
            for (int32_t i = 0; i < capacity; ++i) {
                if (lines[i] != SlotLabel(d, loc, i))
                    return fail(std::string("list ") + LocationCode(loc) + " line " +
                                std::to_string(i) + " shows \"" + lines[i] + "\"");
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Saves through the Save button and loads the file back through the Load button.
    bool SaveAndLoad() {
        ClearLog();
        const MechDesign saved = form->Design;
        const std::string name = DesignFileName(saved);
        const size_t boxes = dialogs.Boxes().size();
        // Answers the overwrite question only when it is due, which is when an earlier save left a
        // file of the same name.
        if (QFile::exists(QString::fromStdString(Here(name)))) dialogs.Answer(QMessageBox::Yes);
        form->ButtonSaveClick();
        dialogs.FileName(QString::fromStdString(Here(name)));
        form->ButtonLoadClick();
        std::string shown;
        for (size_t i = boxes; i < dialogs.Boxes().size(); ++i) {
            const Dialogs::Shown& box = dialogs.Boxes()[i];
            if (box.Text != "File already exists, overwrite?")
                shown += " [" + box.Caption.toStdString() + ": " + box.Text.toStdString() + "]";
        }
        const MechDesign& d = form->Design;
        std::string differs;
        // Values must match exactly, so a number rounded on its way through the file counts as a
        // difference.
        if (d.Tonnage != saved.Tonnage || d.WalkMP != saved.WalkMP ||
            d.HeatSinks != saved.HeatSinks || d.JumpMP != saved.JumpMP ||
            d.ArmourTons != saved.ArmourTons || d.Flags != saved.Flags ||
            d.Weight != saved.Weight || std::strcmp(d.Name, saved.Name) != 0 ||
            !std::equal(std::begin(d.Armour), std::end(d.Armour), std::begin(saved.Armour)))
            differs = " the loaded design differs from the saved one";
        // Moved on before Check, which would otherwise take the expected overwrite question for a
        // box that broke a rule: with 3 boxes seen and one question asked, this must be 4 by then.
        boxesSeen_ = dialogs.Boxes().size();
        if (!shown.empty() || !differs.empty()) {
            ADD_FAILURE() << "save and load of " << name << ":" << shown << differs << "\n"
                          << Where("save and load");
            return false;
        }
        return Check("load");
    }

    std::mt19937 rng_;
    uint32_t seed_ = 0;
    int step_ = 0;
    int changes_ = 0;
    // Not reset between seeds, because the list of boxes it is compared with lasts for the whole
    // test.
    size_t boxesSeen_ = 0;
    int refusals_ = 0;
    MechDesign before_{};
    std::deque<std::string> history_;
};

// A set variable replaces the fixed list with a single seed. strtoul gives 0 for text that does
// not begin with a number, so that runs seed 0.
std::vector<uint32_t> Seeds() {
    if (const char* text = std::getenv("KESTREL_SOAK_SEED"))
        return {static_cast<uint32_t>(std::strtoul(text, nullptr, 10))};
    return {20261218, 7, 4242, 1, 2, 3};
}

TEST_F(SoakTest, RandomSessionKeepsTheDesignSound) {
    for (uint32_t seed : Seeds()) {
        // Writes to the design directly, so the tree and the controls have to be brought up to
        // date here or the first Check would find them stale. Starting each seed from a new design
        // is what lets one be replayed without those before it.
        NewDesign(form->Design, TechIS, ForLoading::No);
        form->FillTree();
        form->RefreshAll();
        Run(seed);
        if (HasFailure()) return;
    }
}

// --- Undo and redo in a random session ---
// The same random actions, with undo and redo among them. Every action that changed the design
// is one step; undo and redo give back each step's design to the byte and the controls exactly
// as the action left them; undoing everything ends at the design the session began with.
class UndoSoakTest : public SoakTest {
  protected:
    struct State {
        MechDesign Design;
        std::string Controls;
    };

    void RunWithUndo(uint32_t seed) {
        seed_ = seed;
        rng_.seed(seed);
        DesignDocument& document = form->Document;
        document.Stack().clear();
        const std::string startBytes = WriteDesign(form->Design);
        std::vector<State> states{{form->Design, ControlSnapshot(*form)}};
        size_t at = 0; // the state the design is in
        for (step_ = 1; step_ <= UndoSteps; ++step_) {
            ClearLog();
            before_ = form->Design;
            const int roll = Pick(100);
            std::string action;
            if (roll < 15) {
                action = "undo";
                document.Undo();
                if (at > 0) --at, ++undone_;
            } else if (roll < 25) {
                action = "redo";
                document.Redo();
                if (at + 1 < states.size()) ++at, ++redone_;
            } else {
                action = RandomAction();
                if (!(form->Design == before_)) {
                    states.resize(++at);
                    states.push_back({form->Design, ControlSnapshot(*form)});
                }
            }
            history_.push_back(action);
            if (history_.size() > 12) history_.pop_front();
            if (!CheckState(action, states, at)) return;
        }
        std::printf("seed %u: %d steps, %zu on the stack at the end, %d undone, %d redone\n", seed,
                    UndoSteps, states.size() - 1, undone_, redone_);
        undone_ = redone_ = 0;
        while (document.Stack().canUndo())
            document.Undo();
        EXPECT_EQ(WriteDesign(form->Design), startBytes) << Where("undo everything");
        EXPECT_TRUE(form->Design == states.front().Design) << Where("undo everything");
        EXPECT_EQ(ControlSnapshot(*form), states.front().Controls) << Where("undo everything");
        EXPECT_FALSE(document.Modified());
    }

  private:
    static constexpr int UndoSteps = 2000;
    int undone_ = 0;
    int redone_ = 0;

    bool CheckState(const std::string& action, const std::vector<State>& states, size_t at) {
        const QUndoStack& stack = form->Document.Stack();
        if (static_cast<size_t>(stack.count()) + 1 != states.size() ||
            static_cast<size_t>(stack.index()) != at) {
            ADD_FAILURE() << "the undo stack holds " << stack.count() << " steps at "
                          << stack.index() << ", the session made " << states.size() - 1
                          << " and stands at " << at << "\n"
                          << Where(action);
            return false;
        }
        if (!(form->Design == states[at].Design) ||
            WriteDesign(form->Design) != WriteDesign(states[at].Design)) {
            ADD_FAILURE() << "the design differs from the one of its step\n" << Where(action);
            return false;
        }
        const std::string controls = ControlSnapshot(*form);
        if (controls != states[at].Controls) {
            EXPECT_EQ(controls, states[at].Controls) << Where(action);
            return false;
        }
        return Check(action);
    }
};

TEST_F(UndoSoakTest, UndoAndRedoGiveBackEveryStepOfARandomSession) {
    for (uint32_t seed : Seeds()) {
        NewDesign(form->Design, TechIS, ForLoading::No);
        form->FillTree();
        form->RefreshAll();
        RunWithUndo(seed);
        if (HasFailure()) return;
    }
}

} // namespace

} // namespace kestrel::test
