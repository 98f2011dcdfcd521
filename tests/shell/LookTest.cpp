// The editor's one look: after applyEditorLook, the document area, a
// dialog of the shell, Qt's message box, menus, combo lists and list views
// are dark; a widget's own palette colours stay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

#include "shell/EditorMdiArea.h"
#include "shell/Look.h"
#include "shell/dialogs/consoleSetup.h"

namespace {

// Applies the look for one test and gives the application its palette and
// style back afterwards, so that other tests see Qt's defaults.
class LookScope {
 public:
  LookScope() : m_palette(QApplication::palette()), m_style(QApplication::style()->objectName()) {}
  ~LookScope() {
    QApplication::setPalette(m_palette);
    if (QStyle* s = QStyleFactory::create(m_style)) QApplication::setStyle(s);
  }

 private:
  QPalette m_palette;
  QString m_style;
};

bool dark(const QColor& c) { return c.lightness() < 64; }
bool light(const QColor& c) { return c.lightness() > 150; }

TEST(EditorLook, PaletteIsDarkWithLightInkInEveryGroup) {
  const QPalette p = editorPalette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    for (QPalette::ColorRole back : {QPalette::Window, QPalette::Base, QPalette::Button,
                                     QPalette::ToolTipBase, QPalette::Dark})
      EXPECT_TRUE(dark(p.color(g, back))) << back;
    for (QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                    QPalette::ToolTipText, QPalette::HighlightedText})
      EXPECT_TRUE(light(p.color(g, ink))) << ink;
  }
  // Disabled text stays readable but dimmer than enabled text.
  EXPECT_LT(p.color(QPalette::Disabled, QPalette::Text).lightness(),
            p.color(QPalette::Active, QPalette::Text).lightness());
  EXPECT_GT(p.color(QPalette::Disabled, QPalette::Text).lightness(),
            p.color(QPalette::Disabled, QPalette::Base).lightness());
}

TEST(EditorLook, DialogsMenusListsAndTheDocumentAreaTakeIt) {
  LookScope scope;
  EditorMdiArea before;  // made before the look: given it as well
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  QWidget own;
  QPalette ownPalette = own.palette();
  ownPalette.setColor(QPalette::Window, QColor(82, 93, 115));
  own.setPalette(ownPalette);

  applyEditorLook(*app);
  const QPalette look = editorPalette();
  EditorMdiArea after;
  for (EditorMdiArea* area : {&before, &after}) {
    EXPECT_EQ(area->background().color(), look.color(QPalette::Dark));
    EXPECT_TRUE(dark(area->background().color()));
  }

  consoleSetup dialog(nullptr, "consoleSetup", true);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tamarin"), QStringLiteral("Save?"),
                  QMessageBox::Yes | QMessageBox::No);
  QMenu menu;
  QComboBox combo;
  combo.addItems({QStringLiteral("km/h"), QStringLiteral("m/s"), QStringLiteral("mph")});
  QListView list;
  for (QWidget* w :
       {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&box), static_cast<QWidget*>(&menu),
        static_cast<QWidget*>(combo.view()), static_cast<QWidget*>(&list)}) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_EQ(w->palette().color(QPalette::Window), look.color(QPalette::Window));
    EXPECT_EQ(w->palette().color(QPalette::Base), look.color(QPalette::Base));
    EXPECT_TRUE(dark(w->palette().color(w->backgroundRole())));
    EXPECT_TRUE(light(w->palette().color(w->foregroundRole())));
  }
  // What a window sets for itself stays; the rest follows the look.
  EXPECT_EQ(own.palette().color(QPalette::Window), QColor(82, 93, 115));
  EXPECT_EQ(own.palette().color(QPalette::Text), look.color(QPalette::Text));
  EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
}

}  // namespace
