// The name field: the characters it takes (typed and pasted), trimming of
// program text, and the signals that end an edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalSpy>

#include "controls/NameEditor.h"
#include "resources/Resources.h"
#include "shell/Fonts.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class NameEditor : public ::testing::Test {
 protected:
  // Types one character as the keyboard would deliver it.
  void type(const QString& text) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &e);
  }
  CNameEditor editor{nullptr, "name"};
};

TEST_F(NameEditor, TakesOnlyTheNameCharacters) {
  QString accepted;
  for (int c = 32; c < 127; ++c) {
    editor.clear();
    type(QString(QChar(c)));
    const bool taken = editor.text() == QString(QChar(c));
    const bool expected = c != '{' && c != '|' && c != '}' && c != '~';
    EXPECT_EQ(expected, taken) << c;
  }
  editor.setText(QStringLiteral("ab"));
  for (const QString& refused :
       {QStringLiteral("{"), QStringLiteral("~"), QString(QChar(0xE9)), QStringLiteral("\t"),
        QString(QChar(0x00A0)), QString(QChar(0x2003)), QStringLiteral("\n")}) {
    type(refused);
    EXPECT_EQ(QStringLiteral("ab"), editor.text()) << refused.at(0).unicode();
  }
  // A pasted text with one refused character is refused whole.
  editor.insert(QStringLiteral("cd|e"));
  EXPECT_EQ(QStringLiteral("ab"), editor.text());
  editor.insert(QStringLiteral("c d!"));
  EXPECT_EQ(QStringLiteral("abc d!"), editor.text());
  editor.insert(QStringLiteral("x\ty"));
  EXPECT_EQ(QStringLiteral("abc d!"), editor.text());
}

TEST_F(NameEditor, ProgramTextIsTrimmedOnly) {
  const QString word = QStringLiteral("  word  ");
  struct Case {
    CNameEditor::TrancateMode mode;
    const char* text;
    const char* spaces;
  } cases[] = {{CNameEditor::TrancateNone, "  word  ", "   "},
               {CNameEditor::TrancateLeftSpaces, "word  ", ""},
               {CNameEditor::TrancateRightSpaces, "  word", ""},
               {CNameEditor::TrancateBothSpaces, "word", ""}};
  EXPECT_EQ(CNameEditor::TrancateRightSpaces, editor.trancateMode());
  for (const Case& c : cases) {
    editor.setTrancateMode(c.mode);
    editor.setText(word);
    EXPECT_EQ(QLatin1String(c.text), editor.text()) << c.mode;
    editor.setText(QStringLiteral("   "));
    EXPECT_EQ(QLatin1String(c.spaces), editor.text()) << c.mode;
  }
  // Not filtered; trimmed by the white-space class; the maximum length cuts;
  // the modified flag is cleared as the line edit does.
  editor.setTrancateMode(CNameEditor::TrancateBothSpaces);
  editor.setText(QStringLiteral("\t{x}\u00A0"));
  EXPECT_EQ(QStringLiteral("{x}"), editor.text());
  type(QStringLiteral("a"));
  EXPECT_TRUE(editor.isModified());
  editor.setMaxLength(4);
  editor.setText(QStringLiteral("abcdefg"));
  EXPECT_EQ(QStringLiteral("abcd"), editor.text());
  EXPECT_FALSE(editor.isModified());
}

TEST_F(NameEditor, EndOfEditSignals) {
  QSignalSpy accepted(&editor, &CNameEditor::acceptEdit);
  QSignalSpy aborted(&editor, &CNameEditor::abortEdit);
  QSignalSpy returned(&editor, &QLineEdit::returnPressed);
  sendKey(&editor, Qt::Key_Return);
  sendKey(&editor, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(2, accepted.count());
  EXPECT_EQ(2, returned.count());  // still handled by the line edit
  sendKey(&editor, Qt::Key_Escape);
  EXPECT_EQ(1, aborted.count());
  // Focus loss accepts, also right after Escape.
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(&editor, &out);
  EXPECT_EQ(3, accepted.count());
  editor.forceAbort();
  EXPECT_EQ(2, aborted.count());
}

// The first column the text inks in a left-aligned, frameless field.
int firstInkedColumn(QLineEdit* field) {
  field->setFrame(false);
  field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette p = field->palette();
  p.setColor(QPalette::Base, Qt::black);
  p.setColor(QPalette::Text, Qt::white);
  field->setPalette(p);
  field->resize(80, 16);
  field->setText(QStringLiteral("MIX"));
  const QImage img = field->grab().toImage();
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) > 128) return x;
  return -1;
}

TEST_F(NameEditor, ANameStandsAColumnFurtherFromTheFieldsEdgeThanTheLineEditsOwn) {
  QLineEdit plain;
  const int own = firstInkedColumn(&plain);
  ASSERT_GE(own, 0);
  EXPECT_EQ(own + 1, firstInkedColumn(&editor));
}

// A selected name stands inside its highlight (here in the title editor's face): two columns of
// it before the first inked column and after the last, a row above the top inked row and below
// the bottom one.
TEST_F(NameEditor, TheSelectionHighlightStandsAroundTheSelectedGlyphs) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  const QRgb highlight = qRgb(0, 0, 255);
  editor.setFont(EditorFonts::formFont(QString::fromLatin1(NS_Resources::kDisplayFontFamily), 8));
  editor.setFrame(false);
  QPalette p = editor.palette();
  p.setColor(QPalette::Base, Qt::black);
  p.setColor(QPalette::Highlight, QColor(highlight));
  p.setColor(QPalette::HighlightedText, Qt::white);
  editor.setPalette(p);
  editor.resize(80, 24);
  for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignHCenter}) {
    editor.setAlignment(align | Qt::AlignVCenter);
    editor.setText(QStringLiteral("MIX"));
    editor.selectAll();
    const QImage img = editor.grab().toImage();
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != highlight && qGray(img.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    const QRect around = ink.adjusted(-2, -1, 2, 1);
    for (int y = around.top(); y <= around.bottom(); ++y)
      for (int x = around.left(); x <= around.right(); ++x)
        if (!ink.contains(x, y)) {
          EXPECT_EQ(img.pixel(x, y), highlight)
              << x << "," << y << " ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
              << ink.height();
        }
  }
}

// A full-length name in the channel windows' 119-pixel field in their bold display face stands
// whole and centred (the bold face's advance is too wide for sixteen glyphs, so such a name takes
// the narrow form, and one blank column less where it needs it); a short one keeps the form's
// face.
TEST_F(NameEditor, AFullLengthNameStandsWholeAndCentredInItsField) {
  ASSERT_TRUE(NS_Resources::registerEditorFonts());
  QFont bold = EditorFonts::formFont(QString::fromLatin1(NS_Resources::kDisplayFontFamily), 8);
  bold.setBold(true);
  editor.setFont(bold);
  editor.setFrame(false);
  editor.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  QPalette p = editor.palette();
  p.setColor(QPalette::Base, Qt::black);
  p.setColor(QPalette::Text, Qt::white);
  editor.setPalette(p);
  editor.resize(119, 16);
  struct Case {
    const char* name;
    bool narrow;
  } cases[] = {{"Kick", false},
               {"GM-CH16 VOLUME", true},
               {"Drum Overheads L", true},
               {"Background Vox 2", true},
               {"Snare", false}};
  for (const Case& c : cases) {
    editor.setText(QString::fromLatin1(c.name));
    EXPECT_EQ(c.narrow, editor.font().family().endsWith(QLatin1String(" Narrow"))) << c.name;
    const QImage img = editor.grab().toImage();
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) > 128) {
          left = qMin(left, x);
          right = qMax(right, x);
        }
    ASSERT_GE(right, 0) << c.name;
    // Clear of both edges, and as far from one as from the other to within the glyphs' trailing
    // blank columns.
    EXPECT_GE(left, 2) << c.name;
    EXPECT_LE(right, img.width() - 3) << c.name;
    EXPECT_LE(std::abs(left - (img.width() - 1 - right)), 3)
        << c.name << " " << left << ".." << right;
  }
}

}  // namespace
