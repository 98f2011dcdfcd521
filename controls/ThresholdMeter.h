/*
 * Declares a widget that is also a memory proxy: the proxy side delivers meter data to process,
 * and the widget side draws one picture from a list. The table id and the two extra addresses are
 * only stored by their setters and read in connectMemAPI, so they have to be set before
 * connecting. Picture names and prefix act at once, each change reloading the list.
 */
#pragma once
// A three-state indicator driven by a meter: the off picture, the picture at
// or above the threshold and the one below it, chosen by comparing the meter
// level with a fixed level or a row of one of the server's meter tables
// picked by a threshold parameter; a state parameter switches it on and off
// (the channel strip's gate indicator).
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <atomic>

#include "server/MemProxy.h"

class CSimpleNotifier;

class CThresholdMeter : public QWidget, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
  Q_PROPERTY(int meterThresholdTableId READ meterThresholdTableId WRITE setMeterThresholdTableId)
  Q_PROPERTY(int thresholdLevel READ thresholdLevel WRITE setThresholdLevel)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(QString stateNamedAddress READ stateNamedAddress WRITE setStateNamedAddress)
  Q_PROPERTY(
      QString thresholdNamedAddress READ thresholdNamedAddress WRITE setThresholdNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  explicit CThresholdMeter(QWidget* parent = nullptr, const char* name = nullptr);
  ~CThresholdMeter() override;

  // TMemProxy
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }
  int meterClass() const override { return 2; }

  QString imageList() const { return m_names.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_prefix; }
  int meterThresholdTableId() const { return m_tableId; }
  int thresholdLevel() const { return m_thresholdLevel; }
  QString stateNamedAddress() const { return m_stateAddress; }
  QString thresholdNamedAddress() const { return m_thresholdAddress; }
  const QList<QPixmap>& images() const { return m_images; }
  int currentImage() const { return m_current; }
  int level() const { return m_level.load(); }
  int stateValue() const { return m_stateValue; }
  int thresholdValue() const { return m_thresholdValue; }
  bool isOnline() const { return m_online; }
  // The state now: 0 off, 1 at or above the threshold, 2 below it.
  int state() const;
  void setCurrentImage(int index);
  QString classifyState() const;

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  // Null data leaves the stored level alone, so this only chooses the picture again from the
  // values already held.
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void resetMeter();
  void setImageList(const QString& list);
  void setPathPrefix(const QString& prefix);
  void triggerUpdate();
  void changeState(int value);
  void changeThreshold(int value);
  void setStateNamedAddress(const QString& address) { m_stateAddress = address; }
  void setThresholdNamedAddress(const QString& address) { m_thresholdAddress = address; }
  void onlineChange(bool on);
  // Keeps the low 16 bits, so 65536 becomes 0. Without a table the new level counts from the next
  // comparison, as m_table points at the member; nothing is repainted here.
  void setThresholdLevel(int level) { m_thresholdLevel = quint16(level); }
  void setMeterThresholdTableId(int id) { m_tableId = id; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void reloadImages();
  // Takes a state as a picture index, and hides QWidget::show() inside this class.
  void show(int state);
  void showFirst();
  void deleteNotifiers();
  // Does nothing without a subscription, so the destructor, a reconnect and a disconnect can each
  // call it.
  void unsubscribe();

  QStringList m_names;
  QString m_prefix;
  QList<QPixmap> m_images;
  // Atomic because process may store it off the main thread while state() reads it on the main
  // thread.
  std::atomic<int> m_level{0};
  int m_current = 0;
  QString m_stateAddress;
  QString m_thresholdAddress;
  CSimpleNotifier* m_stateNotifier = nullptr;
  CSimpleNotifier* m_thresholdNotifier = nullptr;
  int m_stateValue = 0;
  int m_thresholdValue = 0;
  // The highest row state() may read; 0 while the fixed level is in use.
  int m_thresholdCount = 0;
  bool m_online = false;
  quint16 m_thresholdLevel = 0;
  int m_tableId = 0;
  // Points at the fixed level or into the server's own table, which is neither copied nor freed
  // here.
  const quint16* m_table = &m_thresholdLevel;
  bool m_subscribed = false;
  // The element, parameter and channel as they were when the meter was requested, so that the
  // cancelling call names the same meter even if the proxy's own values have changed since.
  unsigned m_subElement = 0;
  unsigned m_subParam = 0;
  int m_subChannel = 0;
};
