// Copy, paste and reset records of the controls, bad paste records, and
// editing while offline.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

#include "controls/Dial.h"
#include "controls/Fader.h"
#include "controls/OnOffButton.h"
#include "server/ParamInfo.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Round-trips control parameters through byte arrays and checks what a paste does to the model.
// copyOf and paste drive a control's own copy and paste methods, while record builds one entry by
// hand with chosen fields. Writer and reader must use the same stream version, 6 here, or the
// bytes would not be read as they were written. Tests bind controls to a strip first, since the
// model checks address that strip.
class Records : public ::testing::Test, public ControlsFixture {
 protected:
  QByteArray copyOf(TMemProxy* control) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    control->copyParameters(s, 0);
    return bytes;
  }
  void paste(TMemProxy* control, const QByteArray& bytes) {
    QDataStream s(bytes);
    s.setVersion(6);
    control->pasteParameters(s, 0);
  }
  static QByteArray record(int kind, int element, int param, int channel, int value) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(6);
    TParamInfo r;
    r.kind = quint8(kind);
    r.element = qint16(element);
    r.param = quint8(param);
    r.channel = channel;
    r.value = value;
    TParamInfoWriter(r, &s);
    return bytes;
  }
};

TEST_F(Records, CopyPasteAndBadRecords) {
  auto* a = new CFader(window.get(), "a");
  a->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(a, 1);
  auto* b = new CFader(window.get(), "b");
  b->setNamedAddress(QStringLiteral("FEkInputFader"));
  server->assignServerChannel(b, 2);
  consoleWrite(27, 0, 1, 640);
  consoleWrite(27, 0, 2, 100);
  // Drops whatever was recorded during setup, so the count of one below belongs to the paste.
  midi->clear();
  const QByteArray copied = copyOf(a);
  EXPECT_EQ(640, model(27, 0, 1));
  paste(b, copied);
  EXPECT_EQ(640, model(27, 0, 2));  // through the edit path: sent as well
  EXPECT_EQ(1, midi->take().size());

  // Each bad record differs from a good one in one respect: cut to seven bytes, another kind,
  // another element, another parameter, or empty. The built ones carry value 5, so an accepted
  // record would turn 640 into 5.
  const QByteArray bad[] = {copied.left(7), record(3, 27, 0, 2, 5), record(1, 28, 0, 2, 5),
                            record(1, 27, 1, 2, 5), QByteArray()};
  for (const QByteArray& r : bad) {
    paste(b, r);
    EXPECT_EQ(640, model(27, 0, 2));
  }
  // Reset to a default already held writes nothing.
  consoleWrite(27, 0, 2, 0);
  midi->clear();
  b->reset2defaults(0);
  EXPECT_TRUE(midi->take().isEmpty());
}

TEST_F(Records, KnobCopiesItsAlternateParameterToo) {
  server->setCurrentChannel(6);
  auto* d = new CDial(window.get(), "eq");
  d->setAltNamedAddress(QStringLiteral("FEkInputEQ/kEQOn"));
  d->setNamedAddress(QStringLiteral("FEkInputEQ/kEQLowF"));
  server->assignServerChannel(d, 6);
  const QByteArray bytes = copyOf(d);
  QDataStream s(bytes);
  s.setVersion(6);
  // Declaration order sets reading order: the main parameter (2) comes out before the alternate
  // (15), although the alternate address was set first.
  TParamInfoReader first(&s), second(&s);
  EXPECT_EQ(QDataStream::Ok, s.status());
  EXPECT_EQ(2, first.param);
  EXPECT_EQ(15, second.param);
  EXPECT_TRUE(s.atEnd());
}

TEST_F(Records, OfflineControlsEditTheModelAsOnline) {
  // Offline the transport refuses every message; the controls do not change.
  server->setOnline(false);
  midi->setOnline(false);
  auto* b = new COnOffButton(window.get(), "eq");
  b->setOffState(solid(10, 10, Qt::gray));
  b->setNamedAddress(QStringLiteral("FEkInputEQ/kEQOn"));
  server->assignServerChannel(b, 7);
  EXPECT_TRUE(b->isVisibleTo(window.get()));
  EXPECT_TRUE(b->isEnabled());
  // The starting value is not set here, so the expectation is the opposite of whatever the model
  // holds.
  const int before = model(31, 15, 7);
  midi->clear();
  click(b, QPoint(3, 3));
  EXPECT_EQ(before == 0 ? 1 : 0, model(31, 15, 7));
  EXPECT_TRUE(b->isChecked() == (model(31, 15, 7) == 1));
}

}  // namespace
