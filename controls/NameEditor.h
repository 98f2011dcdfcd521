#pragma once
// The one-line name field of every window: accepts only the characters that
// channel, effect and library names can hold, reports the end of an edit as
// acceptEdit or abortEdit, and trims spaces from text put in by the program.
// A text too wide for the field in its face takes the face's narrow form, so
// that a full-length name stands whole and centred. It is bound to nothing: its
// owner reads the text when acceptEdit arrives.
#include <QLineEdit>

class QRegExpValidator;

class CNameEditor : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(TrancateMode trancateMode READ trancateMode WRITE setTrancateMode)
 public:
  enum TrancateMode {
    TrancateNone = 0,
    TrancateLeftSpaces = 1,
    TrancateRightSpaces = 2,
    TrancateBothSpaces = 3
  };
  Q_ENUM(TrancateMode)
  // The pattern of acceptable text: ASCII letters and digits, the ASCII
  // space and the printable ASCII punctuation except braces, bar and tilde.
  static const char* const kPattern;

  explicit CNameEditor(QWidget* parent = nullptr, const char* name = nullptr);
  ~CNameEditor() override;

  TrancateMode trancateMode() const { return m_mode; }
  // The text trimmed as setText trims it in mode.
  static QString trimmed(const QString& text, TrancateMode mode);

 public slots:
  void forceAbort() { emit abortEdit(); }
  // Trims by the mode, then sets the text as the line edit does (clearing the
  // modified flag and cutting at the maximum length); not filtered.
  void setText(const QString& text);
  void setTrancateMode(TrancateMode mode) { m_mode = mode; }

 signals:
  void acceptEdit();
  void abortEdit();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The line edit's selection spans only the selected glyphs' advances over the line's height;
  // it is widened so that the selected text stands inside it, not on its edges.
  void paintEvent(QPaintEvent* e) override;

 private:
  // Sets the form's face, or its narrow form where the text does not fit in that.
  void fitFace();

  // A column more inside the line edit's own margin on each side.
  static constexpr int kTextMargin = 1;
  TrancateMode m_mode = TrancateRightSpaces;
  QRegExpValidator* m_validator = nullptr;
};
