// What the editor's own item views (the light lists and the catalogue tree) share of the keys of
// a single-selection item view: the keys other than the cursor keys, and the typing ahead.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

class QKeyEvent;

namespace kestrel {

// Whether a key moves an item view's cursor: the arrows, the page keys, Home and End.
bool MovesItemCursor(int key);

// Where Up, Down, Home or End moves a cursor on a row among the rows 0 to last; -1 for any other
// key.
int StepItemCursor(int key, int row, int last);

// Does what an item view does with a key that does not move its cursor: passes it on (marks it
// ignored), selects the row with the cursor through selectCursorRow (Select), does that and goes
// on typing ahead through typeAhead (Space), types ahead (any other text without Ctrl, Alt or
// Meta), or takes it and does nothing (Select All, which one row at most cannot take further).
void HandleItemKey(QKeyEvent& event, const std::function<void()>& selectCursorRow,
                   const std::function<void(const QString&)>& typeAhead);

// The text typed ahead within the keyboard interval, as an item view gathers it.
class TypeAhead {
  public:
    struct Step {
        // The text the rows are to start with: all typed so far, or the one letter of a letter
        // typed again and again, which steps through the rows that start with it.
        QString Wanted;
        // Whether the search starts at the row after the cursor's rather than at the cursor's:
        // a new search with a cursor, or the same letter again.
        bool FromNext = false;
    };
    Step Add(const QString& text, bool hasCursor);

  private:
    QString text_;
    QElapsedTimer time_;
};

} // namespace kestrel
