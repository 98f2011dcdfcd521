// The field-rotation editor over the generated artwork, built by the real window on a real
// server: the whole window, the scope in the Edit, Key 1 and CLV states, with a handle hovered
// and the offset held, in surround modes 1 and 3, and the preview on its path.
#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "binding/WidgetUtilities.h"
#include "gallery/Gallery.h"
#include "model/MemUtil.h"
#include "server/MemAPI.h"
#include "windows/rotation/FieldRotation.h"
#include "windows/rotation/FrotFieldScope.h"
#include "windows/rotation/FrotPreview.h"

namespace gallery {

namespace {

void fx(TMemAPI& server, int raw, int value) {
  // As the console reports it: the local refusal of type 64 does not apply.
  server.setIndParamAndDirty(87, unsigned(raw), ~0, value, server.dirtyAllWOsmFlags());
}

void scene(TMemAPI& server) {
  const FxTypeValidityCheck check = mem_GetFxTypeValidityCheck();
  mem_SetFxTypeValidityCheck(
      [](uint32_t, uint32_t, uint32_t, uint32_t, ElementTable) { return MemStatus(kMemNoError); });
  fx(server, 53, 1);
  fx(server, 49, 64);
  mem_SetFxTypeValidityCheck(check);
  server.setIndParamAndDirty(346, 0, 64, 1, server.dirtyAllWOsmFlags());
  server.setIndParamAndDirty(19, 0, ~0, 2, server.dirtyAllWOsmFlags());
  const int values[][2] = {{16, 30}, {17, 3},  {18, 4},  {20, 44}, {21, 12}, {22, 70},
                           {23, 60}, {25, 70}, {26, 2},  {27, 20}, {28, 50}, {29, 64},
                           {31, 4},  {32, 15}, {33, 64}, {35, 40}, {36, 90}, {37, 75},
                           {38, 1},  {39, 90}, {40, 40}, {41, 1},  {42, 60}, {43, 40}};
  for (const auto& v : values) fx(server, v[0], v[1]);
}

std::unique_ptr<FieldRotation> open(TMemAPI& server) {
  auto w = std::make_unique<FieldRotation>();
  server.assignServerChannel(w.get(), 0);
  w->postInitialize(server);
  NS_Utilities::changeFontPointSize(8, 10, w.get());
  NS_Utilities::changeFontPointSize(14, 20, w.get());
  w->show();
  QApplication::processEvents();
  return w;
}

void mouse(QWidget* view, QEvent::Type type, QPoint live, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(live + QPoint(1, 3)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(view, &e);
}

// A part grabbed from its window, so that the window's background shows through it.
QImage grabbed(QWidget* w) {
  QApplication::processEvents();
  QWidget* top = w->window();
  if (top == w) return w->grab().toImage();
  return top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).toImage();
}

}  // namespace

void renderFieldRotationPages(GalleryContext& context) {
  CoreServices services;
  TMemAPI server(nullptr, services);
  scene(server);
  ContactSheet sheet(context, QStringLiteral("fieldrotation"),
                     QStringLiteral("Field-rotation editor: window, scope states and preview"));

  sheet.section(QStringLiteral("FieldRotation window"));
  {
    auto w = open(server);
    sheet.tile(grabbed(w.get()), QStringLiteral("FieldRotation [Unit 1]"),
               QStringLiteral("Edit set, 5.1, speeds running"));
  }

  sheet.section(QStringLiteral("Scope"));
  {
    auto w = open(server);
    CFrotFieldScope* s = w->fieldScope;
    sheet.tile(grabbed(s), QStringLiteral("Edit"), QStringLiteral("mouse outside"));
    mouse(s, QEvent::MouseMove, s->handleCentre(0), Qt::NoButton);
    for (int i = 0; i < 3; ++i) mouse(s, QEvent::MouseMove, s->handleCentre(0), Qt::NoButton);
    sheet.tile(grabbed(s), QStringLiteral("Edit, radius hovered"),
               QStringLiteral("guide lines, handles"));
    mouse(s, QEvent::MouseMove, s->handleCentre(9), Qt::NoButton);
    mouse(s, QEvent::MouseButtonPress, s->handleCentre(9), Qt::LeftButton);
    sheet.tile(grabbed(s), QStringLiteral("Edit, degree held"), QStringLiteral("degree circle"));
    mouse(s, QEvent::MouseButtonRelease, s->handleCentre(9), Qt::NoButton);
    mouse(s, QEvent::MouseMove, s->handleCentre(4), Qt::NoButton);
    mouse(s, QEvent::MouseButtonPress, s->handleCentre(4), Qt::LeftButton);
    sheet.tile(grabbed(s), QStringLiteral("Edit, offset held"), QStringLiteral("cyan ellipse"));
    mouse(s, QEvent::MouseButtonRelease, s->handleCentre(4), Qt::NoButton);
    s->mOverDegBtnSlot(true);
    sheet.tile(grabbed(s), QStringLiteral("Edit, degree button"), QStringLiteral("protractor"));
    s->mOverDegBtnSlot(false);
    w->btnKey1->setChecked(true);
    QApplication::processEvents();
    sheet.tile(grabbed(s), QStringLiteral("Key 1"), QStringLiteral("no degree handle"));
    w->btnEdit->setChecked(true);
  }
  {
    fx(server, 45, 1);
    fx(server, 21, 2);
    auto w = open(server);
    CFrotFieldScope* s = w->fieldScope;
    mouse(s, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton);
    sheet.tile(grabbed(s), QStringLiteral("CLV"), QStringLiteral("r-ratio 0.30, mouse inside"));
    fx(server, 45, 0);
    fx(server, 21, 12);
  }
  for (int mode : {1, 3}) {
    server.setIndParamAndDirty(19, 0, ~0, mode, server.dirtyAllWOsmFlags());
    auto w = open(server);
    sheet.tile(grabbed(w->fieldScope), QStringLiteral("surround mode %1").arg(mode),
               mode == 1 ? QStringLiteral("3-1: four speakers") : QStringLiteral("6.1: six"));
    if (mode == 3)
      sheet.tile(grabbed(w->surroundPanel), QStringLiteral("surround panel, 6.1"),
                 QStringLiteral("link and rear divergence shown"));
  }
  server.setIndParamAndDirty(19, 0, ~0, 2, server.dirtyAllWOsmFlags());

  sheet.section(QStringLiteral("Preview"));
  {
    auto w = open(server);
    CFrotPreview* p = w->prevScope;
    for (int i = 0; i < 30; ++i) p->rateTimerSlot();
    sheet.tile(grabbed(p), QStringLiteral("circle path"), QStringLiteral("offset moving"));
    fx(server, 41, 0);
    for (int i = 0; i < 30; ++i) p->rateTimerSlot();
    sheet.tile(grabbed(p), QStringLiteral("line path"), QStringLiteral("offset moving"));
  }
  sheet.finish();
}

}  // namespace gallery
