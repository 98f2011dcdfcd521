// The surround pad: travel and scale, the hit rectangle, the mouse mapping,
// the published text, the one-batch write of both parameters, the two
// parameter layouts, clamped display of stored values, copy and paste, and
// the trail.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>

#include "controls/Surround.h"
#include "server/ParamInfo.h"
#include "tests/support/ControlsTestSupport.h"

namespace {

class Surround : public ::testing::Test, public ControlsFixture {
 protected:
  // A 127 x 127 field with a 9 x 9 marker, bound and shown.
  CSurround* make(CSurround::surrKind kind, const QString& address, int strip) {
    auto* s = new CSurround(window.get(), "pad");
    s->setPixmapBgnd(solid(127, 127, Qt::darkGray));
    s->setPixmapMain(solid(9, 9, Qt::yellow));
    s->setSurroundKind(kind);
    s->setNamedAddress(address);
    server->assignServerChannel(s, strip);
    window->show();
    return s;
  }
  // Press on the marker, move to the mouse point, release there.
  void drag(CSurround* s, const QPoint& to) {
    const QPoint on = s->calcOrigin(0) + QPoint(4, 4);
    sendMouse(s, QEvent::MouseButtonPress, on);
    sendMouse(s, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(s, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  // The mouse point that maps to the logical position (x, y) on the 127 field.
  static QPoint mouseFor(int x, int y) {
    auto px = [](int v) {
      for (int p = 0; p <= 118; ++p)
        if (int((p - 59) * (127.0 / 118.0)) == v) return p;
      return -1;
    };
    return QPoint(px(x) + 4 + 1, px(y) + 4 + 3);
  }
};

TEST_F(Surround, TravelScaleAndEdges) {
  CSurround* s = make(CSurround::InChSurr, QStringLiteral("FEkInputSurround/kSurroundX"), 1);
  EXPECT_EQ(QSize(118, 118), s->travelRange());
  EXPECT_DOUBLE_EQ(127.0 / 118.0, s->scaleX());
  EXPECT_EQ(QSize(127, 127), s->size());
  drag(s, QPoint(0, 0));
  EXPECT_EQ(QPoint(-63, -63), s->position());
  drag(s, QPoint(200, 200));
  EXPECT_EQ(QPoint(63, 63), s->position());

  // Without a background: 16 x 16, and every position is the centre.
  CSurround bare(window.get(), "bare");
  EXPECT_EQ(QSize(16, 16), bare.size());
  EXPECT_EQ(QSize(15, 15), bare.travelRange());
  EXPECT_EQ(QPoint(0, 0), bare.scrnPos2LogicalPos(QPoint(1, 1)));
}

TEST_F(Surround, MarkerAsLargeAsTheFieldHasNoTravel) {
  CSurround* s = make(CSurround::FxSurr, QStringLiteral("FEkInputGate/kGateHold"), 2);
  s->setPixmapBgnd(solid(27, 27, Qt::darkGray));
  s->setPixmapMain(solid(27, 27, Qt::yellow));
  EXPECT_EQ(QSize(0, 0), s->travelRange());
  EXPECT_EQ(0.0, s->scaleX());
  EXPECT_EQ(QPoint(0, 0), s->calcOrigin(0));
  consoleWrite(29, 8, 2, 100);
  EXPECT_EQ(QPoint(37, 0 - 63 + model(29, 9, 2)), s->position());
  EXPECT_EQ(QPoint(0, 0), s->calcOrigin(0));  // no draw offset
  drag(s, QPoint(26, 26));
  EXPECT_EQ(QPoint(0, 0), s->position());
  EXPECT_EQ(63, model(29, 8, 2));
}

TEST_F(Surround, HitRectangleIsGrownAndOffset) {
  CSurround* s = make(CSurround::InChSurr, QStringLiteral("FEkInputSurround/kSurroundX"), 3);
  const QPoint origin = s->calcOrigin(0);  // marker rows origin.y .. origin.y + 8
  struct Case {
    QPoint at;
    bool grabs;
  } cases[] = {
      {origin + QPoint(4, 8 + 3), true},       // 3 below the visible bottom edge
      {origin + QPoint(4, 8 + 4), true},       // the grown rectangle's edge
      {origin + QPoint(4, 8 + 5), false},      // below it
      {origin + QPoint(4, 3 - 4 - 1), false},  // above the grown top edge
      {origin + QPoint(-1, 4), false},         // left of it
      {origin + QPoint(10, 4), true},          // the grown right edge, offset by 1
      {origin + QPoint(11, 4), false},        {QPoint(2, 2), false},
  };
  for (const Case& c : cases) {
    sendMouse(s, QEvent::MouseButtonPress, c.at);
    EXPECT_EQ(c.grabs, s->isDragging()) << c.at.x() << "," << c.at.y();
    sendMouse(s, QEvent::MouseButtonRelease, c.at, Qt::LeftButton, Qt::NoButton);
    s->reloadMemoryAPIValues();
    consoleWrite(36, 5, 3, 0);
    consoleWrite(36, 6, 3, 0);
  }
  // Without a marker nothing is dragged.
  s->setPixmapMain(QPixmap());
  sendMouse(s, QEvent::MouseButtonPress, QPoint(63, 66));
  EXPECT_FALSE(s->isDragging());
}

TEST_F(Surround, PositionTexts) {
  struct Case {
    QPoint p;
    const char* text;
  } cases[] = {{{-20, 0}, "L20 C"}, {{0, 0}, "C C"}, {{5, -63}, "R5 F63"}, {{-1, 7}, "L1 R7"}};
  for (const Case& c : cases) EXPECT_EQ(QLatin1String(c.text), CSurround::positionText(c.p));

  CSurround* s = make(CSurround::InChSurr, QStringLiteral("FEkInputSurround/kSurroundX"), 4);
  QSignalSpy text(s, &CSurround::textualPositionChange);
  QSignalSpy point(s, &CSurround::positionChange);
  consoleWrite(36, 5, 4, -20);
  ASSERT_EQ(1, text.count());
  EXPECT_EQ(QStringLiteral("L20 C"), text.last().at(0).toString());
  EXPECT_EQ(QPoint(-20, 0), point.last().at(0).toPoint());
  // A change that equals the shown point publishes nothing.
  s->reloadMemoryAPIValues();
  EXPECT_EQ(1, text.count());
  // Hidden: nothing is published; showing publishes at once.
  s->hide();
  consoleWrite(36, 5, 4, 5);
  EXPECT_EQ(1, text.count());
  s->show();
  ASSERT_EQ(2, text.count());
  EXPECT_EQ(QStringLiteral("R5 C"), text.last().at(0).toString());
}

TEST_F(Surround, InputLayoutWritesXAndFrontPositiveY) {
  CSurround* s = make(CSurround::InChSurr, QStringLiteral("FEkInputSurround/kSurroundX"), 5);
  midi->clear();
  drag(s, mouseFor(10, -30));
  EXPECT_EQ(QPoint(10, -30), s->position());
  EXPECT_EQ(10, model(36, 5, 5));
  EXPECT_EQ(30, model(36, 6, 5));
  settle();
  EXPECT_FALSE(midi->messages().isEmpty());
  consoleWrite(36, 6, 5, -30);
  EXPECT_EQ(30, s->position().y());
}

TEST_F(Surround, EffectLayoutWritesBothAsOneBatch) {
  consoleWrite(29, 8, 1, 100);
  consoleWrite(29, 9, 1, 20);
  CSurround* s = make(CSurround::FxSurr, QStringLiteral("FEkInputGate/kGateHold"), 1);
  EXPECT_EQ(QPoint(37, -43), s->position());
  // A second pad on the same parameters sees each step once, with both values.
  CSurround* follower = make(CSurround::FxSurr, QStringLiteral("FEkInputGate/kGateHold"), 1);
  QSignalSpy seen(follower, &CSurround::positionChange);
  drag(s, mouseFor(0, 0));
  EXPECT_EQ(QPoint(0, 0), s->position());
  EXPECT_EQ(63, model(29, 8, 1));
  EXPECT_EQ(63, model(29, 9, 1));
  ASSERT_EQ(1, seen.count());
  EXPECT_EQ(QPoint(0, 0), seen.at(0).at(0).toPoint());
}

TEST_F(Surround, StoredValuesBeyondTheFieldShowAtItsEdge) {
  // Two wide parameters stand for effect parameters, which reach 16,383.
  CSurround* s =
      make(CSurround::FxSurr, QStringLiteral("00kSetupRemoteUDFBDForm/kRemoteDFormOnFormat9"), 0);
  consoleWrite(153, 8, 0, 16320);
  consoleWrite(153, 9, 0, 0);
  EXPECT_EQ(QPoint(63, -63), s->position());
  // Shown, not written back.
  EXPECT_EQ(16320, model(153, 8, 0));
  EXPECT_EQ(0, model(153, 9, 0));
}

TEST_F(Surround, DefaultsCopyAndPaste) {
  CSurround* s = make(CSurround::InChSurr, QStringLiteral("FEkInputSurround/kSurroundX"), 6);
  consoleWrite(36, 5, 6, 12);
  consoleWrite(36, 6, 6, -7);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  QDataStream out(&buffer);
  s->copyParameters(out, 0);
  s->reset2defaults(0);
  EXPECT_EQ(0, model(36, 5, 6));
  EXPECT_EQ(0, model(36, 6, 6));
  buffer.seek(0);
  QDataStream in(&buffer);
  s->pasteParameters(in, 0);
  EXPECT_EQ(12, model(36, 5, 6));
  EXPECT_EQ(-7, model(36, 6, 6));
  EXPECT_EQ(QPoint(12, 7), s->position());

  // A stream that ends after the X record pastes X only; a cut record nothing.
  s->reset2defaults(0);
  QByteArray one = buffer.data().left(buffer.data().size() / 2);
  QBuffer half(&one);
  half.open(QIODevice::ReadOnly);
  QDataStream halfIn(&half);
  s->pasteParameters(halfIn, 0);
  EXPECT_EQ(12, model(36, 5, 6));
  EXPECT_EQ(0, model(36, 6, 6));
  s->reset2defaults(0);
  QByteArray cut = buffer.data().left(5);
  QBuffer cutBuffer(&cut);
  cutBuffer.open(QIODevice::ReadOnly);
  QDataStream cutIn(&cutBuffer);
  s->pasteParameters(cutIn, 0);
  EXPECT_EQ(0, model(36, 5, 6));
  EXPECT_EQ(0, model(36, 6, 6));
}

TEST_F(Surround, GhostCountAndTrail) {
  CSurround* s = make(CSurround::InChSurr, QStringLiteral("FEkInputSurround/kSurroundX"), 7);
  s->setGhosts(32);
  s->setGhosts(0);
  EXPECT_EQ(0, s->ghosts());
  s->setGhosts(3);
  EXPECT_EQ(3, s->ghosts());
  s->setInterval(1);
  // A long drag leaves ghosts behind (every fourth step after the press).
  sendMouse(s, QEvent::MouseButtonPress, s->calcOrigin(0) + QPoint(4, 4));
  for (int x = 0; x < 16; ++x)
    sendMouse(s, QEvent::MouseMove, mouseFor(-40 + 5 * x, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(3, s->trail().size());
  sendMouse(s, QEvent::MouseButtonRelease, mouseFor(35, 0), Qt::LeftButton, Qt::NoButton);
  // Resting, the ghosts fade one per tick.
  EXPECT_TRUE(waitFor([&] { return s->trail().isEmpty(); }));
}

}  // namespace
