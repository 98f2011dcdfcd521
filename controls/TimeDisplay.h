#pragma once
// The time-code counter display: shows the console's counter as a time code
// ("01:02:03.04") or a musical position ("0133.02.96"). The counter comes by
// request, not from a parameter: shown, the display asks the console for
// counter messages and renews the request every 8 seconds; hidden or
// destroyed, it stops them. Messages may arrive on the MIDI thread: there the
// display only takes the five counter bytes and posts an observer event;
// painting runs on the GUI thread at a limited rate.
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>

#include "controls/DrawnText.h"
#include "server/MemProxy.h"

class CTimeDisplay : public QWidget, public TMemProxy, public TDrawnTextSource {
  Q_OBJECT
  Q_PROPERTY(int updateFrequency READ updateFrequency WRITE setUpdateFrequency)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  // Milliseconds of a monotonic clock; tests replace it (null: the real one).
  using Clock = std::function<qint64()>;
  static void setClock(const Clock& clock);
  // Time after which a shown display requests the counter again (8000 ms).
  static void setRenewInterval(int ms);
  static int renewInterval();

  explicit CTimeDisplay(QWidget* parent = nullptr, const char* name = nullptr);
  ~CTimeDisplay() override;

  int updateFrequency() const { return m_updateFrequency > 0 ? m_updateFrequency : 25; }
  // Milliseconds between repaints: 1000 / d, d = frequency / 4 (at least 1)
  // for a stored frequency above 0, else 6.
  int repaintInterval() const;
  QString text() const { return m_text; }
  // The five counter bytes (mode, four values) last taken, and the number of
  // changes taken since the last paint.
  void counterBytes(quint8 out[5]) const;
  int unpaintedChanges() const { return m_unpainted.load(); }
  // The text for five counter bytes; frameSetting is kTimeRefFrames.
  static QString counterText(const quint8 bytes[5], int frameSetting);

  void reqTimeCodeCounter(bool on);
  QSize sizeHint() const override;
  // The counter as it is painted now: from the left margin (a musical
  // position moved right to end where a time code ends), on the baseline
  // the size hint set.
  TDrawnText counter() const;
  // The counter's glyphs as they are painted: each digit in one cell of the
  // widest digit's advance, each separator as far from the digits on either
  // side as two digits stand apart.
  QVector<TDrawnText> drawnTexts() const override;

  // TMemProxy
  void connectMemAPI() override {}
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setUpdateFrequency(int f) { m_updateFrequency = f; }
  void updateIfNeeded();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  static void reqTimeCodeCounterOnGui(QObject* target, int on);
  static qint64 now();
  void renewIfDue();

  int m_updateFrequency = 20;
  // Mode and four value bytes in the low 40 bits: one word, so the GUI
  // thread never reads half of one message and half of another.
  std::atomic<quint64> m_bytes{0};
  std::atomic<int> m_unpainted{0};
  QString m_text;
  int m_baseline = 0;
  int m_musicalOffset = 0;
  // Where the counter starts: the margin, and more where a glyph overhangs.
  int m_left = 5;
  qint64 m_requestStart = 0;
  qint64 m_repaintStart = 0;
  bool m_requested = false;
};
