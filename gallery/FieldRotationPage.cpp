// The field-rotation editor over the generated artwork, built by the real window on a real
// server: the whole window, the scope in the Edit, Key 1 and CLV states, with a handle hovered
// and the offset held, in surround modes 1 and 3, the speed pop-ups at both ends, and the
// preview on its path.
#include <QApplication>
#include <algorithm>
#include <memory>

#include "controls/strip/FaderImages.h"
#include "controls/strip/Indicator.h"
#include "gallery/Gallery.h"
#include "gallery/PageSupport.h"
#include "server/MemAPI.h"
#include "windows/rotation/FieldRotation.h"
#include "windows/rotation/FrotFieldScope.h"
#include "windows/rotation/FrotPreview.h"

namespace gallery {

namespace {

void scene(TMemAPI& server) {
  reportEffectType(server, 64);
  write(server, 19, 0, ~0, 2);  // surround mode 5.1
  const int values[][2] = {{16, 30}, {17, 3},  {18, 4},  {20, 44}, {21, 12}, {22, 70},
                           {23, 60}, {25, 70}, {26, 2},  {27, 28}, {28, 50}, {29, 64},
                           {31, 9},  {32, 15}, {33, 64}, {35, 62}, {36, 60}, {37, 75},
                           {38, 1},  {39, 90}, {40, 40}, {41, 1},  {42, 60}, {43, 40}};
  for (const auto& v : values) writeEffect(server, v[0], v[1]);
  // The transport plays (the unit keeps the last type's value there until the console sends
  // its own, which no key stands for).
  writeEffect(server, 24, 1);
}

// A part after one turn of the event loop, once the guide animations have run their course (off
// the clock, an animation ends at its first paint, and the next paint is the scope's own).
QImage grabbed(QWidget* w) {
  QApplication::processEvents();
  grabInWindow(w);
  return grabInWindow(w);
}

}  // namespace

void renderFieldRotationPages(GalleryContext& context) {
  CoreServices services;
  gallery::PageServer pageServer(services);
  TMemAPI& server = pageServer.server();
  scene(server);
  ContactSheet sheet(context, QStringLiteral("fieldrotation"),
                     QStringLiteral("Field-rotation editor: window, scope states and preview"));

  sheet.section(QStringLiteral("FieldRotation window"));
  {
    auto w = openEditor<FieldRotation>(server);
    sheet.tile(grabbed(w.get()), QStringLiteral("FieldRotation [Unit 1]"),
               QStringLiteral("Edit set, 5.1, speeds running"));
  }

  sheet.section(QStringLiteral("Speed pop-ups"));
  {
    auto w = openEditor<FieldRotation>(server);
    const std::pair<CFaderImages*, CIndicator*> speeds[] = {
        {w->radiusSpSlider, w->radiusSpIndicator},
        {w->rratioSpSlider, w->rratioSpIndicator},
        {w->offsetSpSlider, w->offsetSpIndicator},
        {w->degreeSpSlider, w->degreeSpIndicator}};
    // The speed column whole: every key, value and caption right of the preview and the
    // surround panel, from the EDIT/KEY row's foot to the transport keys.
    const int columnLeft =
        std::max(w->prevScope->geometry().right(), w->surroundPanel->geometry().right()) + 4;
    const int columnTop = w->btnGrpEditKey_Frame->geometry().bottom() + 1;
    const QRect column(columnLeft, columnTop, w->width() - columnLeft,
                       w->btnGrpPlay_Frame->geometry().bottom() + 6 - columnTop);
    // Every speed at its end, and the pop-up of the one under the pointer (a user hovers one
    // handle at a time). The window puts each pop-up over the foot of the row above its
    // slider; the staged ones hide no value: at the lowest end the degree speed's reaches
    // only a key's corner (the others' would cover a KEY 1 value), at the highest the offset
    // speed's stands between the mode keys and the KEY 2 value.
    for (bool high : {false, true}) {
      for (const auto& s : speeds)
        s.first->setValue(high ? s.first->maximum() : s.first->minimum());
      CIndicator* hovered = high ? speeds[2].second : speeds[3].second;
      hovered->absDisplayBegin();
      // The pop-ups follow their handles; the others' display time after the change has passed.
      QApplication::processEvents();
      for (const auto& s : speeds)
        if (s.second != hovered) s.second->hide();
      sheet.tile(grabbed(w.get()).copy(column),
                 high ? QStringLiteral("speeds at their highest")
                      : QStringLiteral("speeds at their lowest"),
                 high ? QStringLiteral("offset pop-up shown as on hover")
                      : QStringLiteral("degree pop-up shown as on hover"));
      hovered->absDisplayEnd();
    }
  }

  sheet.section(QStringLiteral("Scope"));
  {
    auto w = openEditor<FieldRotation>(server);
    CFrotFieldScope* s = w->fieldScope;
    sheet.tile(grabbed(s), QStringLiteral("Edit"), QStringLiteral("mouse outside"));
    mouseAt(s, QEvent::MouseMove, s->handleCentre(0), Qt::NoButton);
    for (int i = 0; i < 3; ++i) mouseAt(s, QEvent::MouseMove, s->handleCentre(0), Qt::NoButton);
    sheet.tile(grabbed(s), QStringLiteral("Edit, radius hovered"),
               QStringLiteral("guide lines, handles"));
    mouseAt(s, QEvent::MouseMove, s->handleCentre(9), Qt::NoButton);
    mouseAt(s, QEvent::MouseButtonPress, s->handleCentre(9), Qt::LeftButton);
    sheet.tile(grabbed(s), QStringLiteral("Edit, degree held"), QStringLiteral("degree circle"));
    mouseAt(s, QEvent::MouseButtonRelease, s->handleCentre(9), Qt::NoButton);
    mouseAt(s, QEvent::MouseMove, s->handleCentre(4), Qt::NoButton);
    mouseAt(s, QEvent::MouseButtonPress, s->handleCentre(4), Qt::LeftButton);
    sheet.tile(grabbed(s), QStringLiteral("Edit, offset held"), QStringLiteral("cyan ellipse"));
    mouseAt(s, QEvent::MouseButtonRelease, s->handleCentre(4), Qt::NoButton);
    s->mOverDegBtnSlot(true);
    sheet.tile(grabbed(s), QStringLiteral("Edit, degree button"), QStringLiteral("protractor"));
    s->mOverDegBtnSlot(false);
    w->btnKey1->setChecked(true);
    QApplication::processEvents();
    sheet.tile(grabbed(s), QStringLiteral("Key 1"), QStringLiteral("no degree handle"));
    w->btnEdit->setChecked(true);
  }
  {
    writeEffect(server, 45, 1);
    writeEffect(server, 21, 2);
    auto w = openEditor<FieldRotation>(server);
    CFrotFieldScope* s = w->fieldScope;
    mouseAt(s, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton);
    sheet.tile(grabbed(s), QStringLiteral("CLV"), QStringLiteral("r-ratio 0.30, mouse inside"));
    writeEffect(server, 45, 0);
    writeEffect(server, 21, 12);
  }
  for (int mode : {1, 3}) {
    write(server, 19, 0, ~0, mode);
    auto w = openEditor<FieldRotation>(server);
    sheet.tile(grabbed(w->fieldScope), QStringLiteral("surround mode %1").arg(mode),
               mode == 1 ? QStringLiteral("3-1: four speakers") : QStringLiteral("6.1: six"));
    if (mode == 3)
      sheet.tile(grabbed(w->surroundPanel), QStringLiteral("surround panel, 6.1"),
                 QStringLiteral("link and rear divergence shown"));
  }
  write(server, 19, 0, ~0, 2);

  sheet.section(QStringLiteral("Preview"));
  {
    auto w = openEditor<FieldRotation>(server);
    CFrotPreview* p = w->prevScope;
    for (int i = 0; i < 30; ++i) p->rateTimerSlot();
    sheet.tile(grabbed(p), QStringLiteral("circle path"), QStringLiteral("offset moving"));
    writeEffect(server, 41, 0);
    for (int i = 0; i < 30; ++i) p->rateTimerSlot();
    sheet.tile(grabbed(p), QStringLiteral("line path"), QStringLiteral("offset moving"));
  }
  sheet.finish();
}

}  // namespace gallery
