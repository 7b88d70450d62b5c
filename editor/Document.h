// The editor's document: the design being edited, the file it was last saved to or loaded from,
// whether it differs from that file, and the undo stack of the player's edits.
#pragma once

#include "model/MechDesign.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>

namespace kestrel {

// Every edit of the design happens inside an EditStep; the document turns what the design was
// when the outermost step began and what it is when that step ends into one undoable step. A
// step that changed nothing makes none, and a step inside another (a handler that a refusal or
// a refresh runs again) is part of the outer one.
//
// Repeated changes of one control during one gesture (a scroll bar dragged, an arrow held, the
// name typed while its box has the focus) merge into the step the gesture began; the form tells
// the document where gestures begin and end.
class DesignDocument : public QObject {
    Q_OBJECT
  public:
    explicit DesignDocument(QObject* parent = nullptr);

    MechDesign& Design() { return design_; }
    const MechDesign& Design() const { return design_; }
    QUndoStack& Stack() { return stack_; }

    // The file the design was last saved to or loaded from; empty when it has none.
    const QString& FileName() const { return fileName_; }
    // Whether the design differs from that file (or, without one, from the design it began as).
    bool Modified() const { return !stack_.isClean(); }

    // Inside a step: the design now comes from this file (empty for none). With clean, the
    // design is the file's once the step ends (a successful load).
    void SetFileName(const QString& path, bool clean);
    // The design was just written to path.
    void Saved(const QString& path);

    // One step back or forward; nothing while a step is open.
    void Undo();
    void Redo();

    // A gesture on a control begins (a press) and ends (its release).
    void BeginGesture(const QObject* control);
    void EndGesture(const QObject* control);
    // Whether a gesture of this control runs.
    bool InGesture(const QObject* control) const { return gestureControl_ == control; }
    // Counts the gestures begun so far, so that a late end finds whether its gesture still runs.
    int GestureNumber() const { return gesture_; }

  signals:
    // Undo or redo put the design back to a step's state; the form shows it again. tableChanged
    // when the design's equipment table is another than the one shown until now.
    void Restored(bool tableChanged);
    // The file name or the modified state changed.
    void StateChanged();

  private:
    friend class EditStep;
    friend class DesignStep;

    // Puts a state of a step in place and has the form show it; a state change of the
    // controls during that refresh is no step of its own.
    void Restore(const MechDesign& design, const QString& fileName);
    void Open();
    void Close(const MechDesign& before, const QString& fileBefore, const QObject* source);
    int Gesture(const QObject* source) const;

    MechDesign design_;
    QString fileName_;
    bool cleanAtEnd_ = false;
    int depth_ = 0;
    const QObject* gestureControl_ = nullptr;
    int gesture_ = 0;
    QUndoStack stack_;
};

// One player action: an edit of the design from the start of its scope to the end. source is
// the control whose change this is, for merging the changes of one gesture.
class EditStep {
  public:
    explicit EditStep(DesignDocument& document, const QObject* source = nullptr);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

  private:
    DesignDocument& document_;
    const QObject* source_;
    // Only the outermost step keeps the design: a refresh re-enters dozens of handlers.
    std::optional<MechDesign> before_;
    QString fileBefore_;
};

} // namespace kestrel
