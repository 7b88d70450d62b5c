// The document and its steps: each step keeps the whole design before and after, so undo puts
// back exactly what the rules had made, and never has to run a rule backwards.
#include "editor/Document.h"

#include <QUndoCommand>

namespace kestrel {

// A step as the undo stack keeps it. The stack runs redo() as it takes a step in; the design is
// already in its new state then.
class DesignStep : public QUndoCommand {
  public:
    DesignStep(DesignDocument& document, const MechDesign& before, const QString& fileBefore,
               const QObject* source, int gesture)
        : document_(document), before_(before), after_(document.design_), fileBefore_(fileBefore),
          fileAfter_(document.fileName_), source_(source), gesture_(gesture) {}

    // Only a step that changed the file (a load, a new design) puts its file name back: the
    // other steps keep the name of the file the design was last saved to.
    void undo() override {
        document_.Restore(before_, FileChanged() ? fileBefore_ : document_.fileName_);
    }
    void redo() override {
        if (taken_) document_.Restore(after_, FileChanged() ? fileAfter_ : document_.fileName_);
        taken_ = true;
    }

    // Steps of a gesture share an id; any other step has none and never merges.
    int id() const override { return gesture_ != 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const DesignStep*>(other);
        if (next->source_ != source_ || next->gesture_ != gesture_ || next->FileChanged() ||
            FileChanged())
            return false;
        after_ = next->after_;
        // A bar dragged away and back again changed nothing: the stack drops the step.
        setObsolete(after_ == before_);
        return true;
    }

  private:
    bool FileChanged() const { return fileBefore_ != fileAfter_; }

    DesignDocument& document_;
    MechDesign before_;
    MechDesign after_;
    QString fileBefore_;
    QString fileAfter_;
    const QObject* source_;
    int gesture_;
    bool taken_ = false;
};

DesignDocument::DesignDocument(QObject* parent) : QObject(parent) {
    // Some 27 MB of steps at the most, far more than a session makes.
    stack_.setUndoLimit(10000);
    connect(&stack_, &QUndoStack::cleanChanged, this, &DesignDocument::StateChanged);
}

void DesignDocument::SetFileName(const QString& path, bool clean) {
    fileName_ = path;
    cleanAtEnd_ = clean;
}

void DesignDocument::Saved(const QString& path) {
    fileName_ = path;
    stack_.setClean();
    emit StateChanged();
}

void DesignDocument::Undo() {
    if (depth_ == 0) stack_.undo();
}

void DesignDocument::Redo() {
    if (depth_ == 0) stack_.redo();
}

void DesignDocument::BeginGesture(const QObject* control) {
    gestureControl_ = control;
    ++gesture_;
}

void DesignDocument::EndGesture(const QObject* control) {
    if (gestureControl_ == control) gestureControl_ = nullptr;
}

int DesignDocument::Gesture(const QObject* source) const {
    return source != nullptr && source == gestureControl_ ? gesture_ : 0;
}

void DesignDocument::Restore(const MechDesign& design, const QString& fileName) {
    const bool tableChanged = design.Table != design_.Table;
    const QString previousFile = fileName_;
    design_ = design;
    fileName_ = fileName;
    // Whatever the player does next begins a step of its own, also where a gesture goes on (the
    // name box keeps the focus, and what is typed next is one new step).
    ++gesture_;
    ++depth_;
    emit Restored(tableChanged);
    --depth_;
    if (fileName_ != previousFile) emit StateChanged();
}

void DesignDocument::Open() {
    if (depth_++ == 0) cleanAtEnd_ = false;
}

void DesignDocument::Close(const MechDesign& before, const QString& fileBefore,
                           const QObject* source) {
    --depth_;
    const bool clean = cleanAtEnd_;
    cleanAtEnd_ = false;
    if (design_ != before || fileName_ != fileBefore) {
        stack_.push(new DesignStep(*this, before, fileBefore, source, Gesture(source)));
        if (fileName_ != fileBefore) emit StateChanged();
    }
    if (clean) stack_.setClean();
}

EditStep::EditStep(DesignDocument& document, const QObject* source)
    : document_(document), source_(source) {
    if (document.depth_ == 0) {
        before_ = document.design_;
        fileBefore_ = document.fileName_;
    }
    document_.Open();
}

EditStep::~EditStep() {
    if (before_)
        document_.Close(*before_, fileBefore_, source_);
    else
        --document_.depth_;
}

} // namespace kestrel
