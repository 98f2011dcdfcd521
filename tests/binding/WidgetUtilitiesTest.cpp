// The widget helpers of binding: the grey-out overlay of a disabled editor
// and font sizes across a widget tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "binding/WidgetUtilities.h"
#include "server/Marshall.h"
#include "server/Utilities.h"

// Stands in for the windows' hidden server widget, found by class name.
class CHardwareWidget : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
};

namespace {

TEST(Utilities, DisabledImageOverlayAndFonts) {
  QWidget w;
  w.resize(20, 10);
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, QColor(255, 0, 0));
  w.setPalette(pal);
  QPixmap out;
  NS_Utilities::createDisabledImage(&w, &out);
  const QColor c = out.toImage().pixelColor(5, 5);
  EXPECT_EQ(255, c.red());
  EXPECT_EQ(216, c.green());
  EXPECT_EQ(216, c.blue());

  auto* child = new QLabel(&w);
  w.show();
  NS_Utilities::hideShowWidgets(true, &w, false);
  NS_Utilities::hideShowWidgets(true, &w, false);
  EXPECT_EQ(1, w.findChildren<QWidget*>(QLatin1String(NS_Utilities::kDisabledOverlayName)).size());
  EXPECT_TRUE(child->isHidden());
  NS_Utilities::hideShowWidgets(false, &w, false);
  EXPECT_FALSE(child->isHidden());
  EXPECT_TRUE(w.findChild<QWidget*>(QLatin1String(NS_Utilities::kDisabledOverlayName))->isHidden());

  QWidget root;
  auto* a = new QLabel(&root);
  auto* b = new QLabel(&root);
  QFont f8 = a->font(), f14 = b->font();
  f8.setPointSize(8);
  f14.setPointSize(14);
  a->setFont(f8);
  b->setFont(f14);
  NS_Utilities::changeFontPointSize(8, 10, &root);
  EXPECT_EQ(10, a->font().pointSize());
  EXPECT_EQ(14, b->font().pointSize());
  EXPECT_FALSE(root.testAttribute(Qt::WA_SetFont));
}

TEST(Utilities, ModifierStateHasNoMeta) {
  EXPECT_EQ(Qt::NoModifier, NS_Utilities::modifierState() & Qt::MetaModifier);
}

TEST(Binding, ServerWidgetIsFoundAmongDescendants) {
  QWidget window;
  auto* frame = new QWidget(&window);
  EXPECT_EQ(NS_Binding::Server(&window), nullptr);
  EXPECT_EQ(NS_Binding::Server(nullptr), nullptr);
  // A widget of another class is not taken; the first hidden server widget
  // at any depth is.
  new QLabel(frame);
  EXPECT_EQ(NS_Binding::Server(&window), nullptr);
  auto* inner = new QWidget(frame);
  auto* server = new CHardwareWidget(inner);
  new CHardwareWidget(&window);
  QWidget* found = NS_Binding::Server(frame);
  EXPECT_EQ(found, server);
}

}  // namespace

int main(int argc, char** argv) {
  // Kept to the end of the process as the other fixtures keep theirs.
  new QApplication(argc, argv);
  CAppServer::Instance();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "WidgetUtilitiesTest.moc"
