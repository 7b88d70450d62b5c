// A one-line caption of the editor's form: a plain text drawn as a label draws it.
#pragma once

#include <QString>
#include <QWidget>

namespace kestrel {

// What a QLabel with a plain one-line text, no frame, margin, indent, buddy or text interaction
// shows, for a fraction of the label's cost: the text goes through the style's drawItemText in
// the whole widget, vertically centred at the left, in the foreground colour. Its size is the
// owner's to set; assistive tools see a static text named by the text.
class Caption : public QWidget {
    Q_OBJECT
  public:
    Caption(const QString& text, QWidget* parent);

    const QString& text() const { return text_; }
    void setText(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The flags given to drawItemText: those of a label with the default alignment.
    int TextFlags() const;

    QString text_;
};

} // namespace kestrel
