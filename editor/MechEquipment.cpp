// Placing and removing equipment: dragging from the catalogue and between the location lists,
// double-click removal, and the rear and pod keys. The rules are the model's; these handlers
// read their control, ask the model, log what it says and refresh.
#include "editor/Mech.h"

#include "model/Refusals.h"

#include <QGuiApplication>

#include <algorithm>

namespace kestrel {

namespace {

// The text of the tree's selected entry, or an empty text when none is selected.
QByteArray SelectedEntry(CatalogueTree* tree) {
    return tree->SelectedText().toLatin1();
}

} // namespace

void TFormMech::TreeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int) {
    if (button != Qt::LeftButton) return;
    const QByteArray text = SelectedEntry(Tree);
    if (text.isEmpty()) return;
    if (!TreeDragAllowed(Design, text.constData(), shift.testFlag(Qt::ShiftModifier),
                         shift.testFlag(Qt::ControlModifier)))
        return;
    Tree->BeginDrag(); // the drag begins once the mouse moves
}

void TFormMech::TreeStartDrag() {
    // What a drag that ended outside the lists left behind never travels with this one.
    Drag.reset();
    const QByteArray text = SelectedEntry(Tree);
    if (text.isEmpty()) return;
    // The keys count as they are now, when the mouse has moved far enough, not at the press.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    // A key pressed after the press may ask for ammunition of a weapon that takes none; such a
    // drag carries nothing and every list refuses it.
    if (!TreeDragAllowed(Design, text.constData(), shift, ctrl)) return;
    Drag = std::make_unique<DragItem>(TreeDragItem(Design, text.constData(), shift, ctrl));
}

void TFormMech::BoxClick(LocationList* sender) {
    if (std::find(Boxes.begin(), Boxes.end(), sender) == Boxes.end()) return;
    const int32_t location = Tag(sender);
    if (location == SelectedBox) return;
    if (SelectedBox >= 0) Boxes[SelectedBox]->SetItemIndex(-1);
    SelectedBox = location;
}

void TFormMech::BoxMouseDown(LocationList* box, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    const std::optional<DragItem> drag = BoxDragItem(Design, Tag(box), box->ItemIndex());
    if (!drag) return;
    Drag = std::make_unique<DragItem>(*drag);
    box->BeginDrag();
}

void TFormMech::BoxDragOver(LocationList* sender, QObject*, int x, int y, DragState state,
                            bool& accept) {
    if (!Drag) {
        accept = false;
        return;
    }
    // The design cannot change while the pointer moves, so the answer holds inside one list.
    if (state != DragMove) DragAccepted = DropAccepted(Design, *Drag, Tag(sender));
    accept = DragAccepted;
    // A drag let go over a list that refuses it ends as it leaves the list, with no button held
    // and the pointer still there: the log says why the item did not go in.
    if (state == DragLeave && !DragAccepted &&
        !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton) &&
        sender->rect().contains(x, y)) {
        const int32_t target = Tag(sender);
        const std::string message =
            DropRefusalMessage(Design, *Drag, DropCheck(Design, *Drag, target), target);
        if (!message.empty()) Log.Add("%s", message.c_str());
    }
}

void TFormMech::BoxDragDrop(LocationList* sender, QObject*, int, int) {
    if (!Drag) return;
    const EditOutcome outcome = ApplyDrop(Design, *Drag, Tag(sender));
    Drag.reset();
    ShowOutcome(outcome);
}

void TFormMech::BoxDblClick(LocationList* sender) {
    ShowOutcome(RemoveAtLine(Design, Tag(sender), sender->ItemIndex()));
}

void TFormMech::BoxKeyPress(LocationList* sender, char& key) {
    const int32_t line = sender->ItemIndex();
    // A key the rules refuse says why.
    const EditOutcome outcome = ApplyKeySayingWhy(Design, Tag(sender), line, key);
    ShowOutcome(outcome);
    // The line stays selected, so that the same key puts the mark back.
    if (outcome.NeedsRefresh()) sender->SetItemIndex(line);
}

} // namespace kestrel
