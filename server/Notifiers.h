#pragma once
// Notifiers: invisible bound values that emit a signal when their parameter
// changes and write it when set; the channel-range, window-command and
// channel-name variants.
#include <QObject>
#include <QString>
#include <mutex>

#include "server/MemProxy.h"

class TMemAPIBasic;

class CSimpleNotifier : public QObject, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum : qint32 { kUnread = qint32(0xDEADBEEF) };
  CSimpleNotifier(QObject* parent = nullptr, const char* name = nullptr);
  ~CSimpleNotifier() override;

  // A notifier for address; slot (if given) of parent receives valueChanged;
  // bound at once for strip when strip >= 0.
  static CSimpleNotifier* Create(TMemAPIBasic& server, QObject* parent, const QString& address,
                                 int strip, const char* slot);

  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  int getValue();
  int cachedValue() const { return m_value; }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  virtual void setValue(int v);

 signals:
  void valueChanged(int value);
  void valueChangedObj(int value, CSimpleNotifier* notifier);

 protected:
  // Operations 0-4 on the notifier's own binding, on the GUI thread.
  void processOnGuiThread(const UINT8* data, int operation);
  qint32 m_value = kUnread;
};

class CSimpleNotifierRange : public CSimpleNotifier {
  Q_OBJECT
 public:
  CSimpleNotifierRange(QObject* parent, const char* name, int count);
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  int channelCount() const { return m_count; }

 public slots:
  void setChannelCount(int count) { m_count = count; }

 protected:
  int m_count;
};

class CProxyNotifier : public CSimpleNotifierRange {
  Q_OBJECT
 public:
  CProxyNotifier(QObject* parent, const char* name, int count)
      : CSimpleNotifierRange(parent, name, count) {}
};

// Follows one window-command parameter: emits on every re-read, changed or not.
class COrrMngrNotifier : public CSimpleNotifier {
  Q_OBJECT
 public:
  using CSimpleNotifier::CSimpleNotifier;
 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setValue(int v) override;
};

// Follows the short and long name of one channel (one character per parameter).
class TNameObserver : public QObject, public TMemProxy {
  Q_OBJECT
 public:
  TNameObserver(QObject* parent, const QString& address, int first, int last);
  void connectMemAPI() override;
  void disconnectMemAPI() override;
  void doReloadValues(bool bump);
  int pendingReloads() const;

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setLongName(const QString& name) { setName(false, name); }
  void setShortName(const QString& name) { setName(true, name); }
  void setName(bool isShort, const QString& name);
  QString getName(bool isShort) const;
  QString getName() const { return getName(false); }

 signals:
  void nameChange(bool isShort, const QString& name);

 private:
  static void reloadBridge(QObject* receiver);
  quint8 m_first;
  quint8 m_last;
  qint16 m_pending = 0;
  QString m_short;
  QString m_long;
  mutable std::recursive_mutex m_nameMutex;
};
