#pragma once
// The parameter-binding base of every bound control: named address, its
// parser, strip resolution and the generic copy, paste and default operations.
#include <QDataStream>
#include <QString>
#include <vector>

#include "server/Observer.h"

class QMouseEvent;

// Process operation codes.
enum EProcessOperation {
  eProcessChanged = 0,
  eProcessDefault = 1,
  eProcessPaste = 2,
  eProcessCopy = 3,
  eProcessAltDefault = 4
};

// Resolves an element name and an optional parameter name (empty: the
// element's first parameter) to memory kind (1-5), element index within the
// kind and parameter index. False when either name is unknown.
bool vireo_lookupName(const QString& element, const QString& param, int& kind, int& index,
                      int& paramIndex);

class TMemProxy : public TMemProxyBasic {
 public:
  struct RangeRow {
    qint16 first = 0;
    qint16 count = 0;
    qint16 element = 0;
    qint16 channel = 0;
    qint16 param = 0;
    quint8 kind = 0;
  };
  enum {
    kUnboundElement = -4,
    kUnboundChannel = -3,
    kUnboundParam = -1,
    kChannelStripRelative = -2
  };
  enum { kMaxSegmentRows = 8 };

  TMemProxy();
  ~TMemProxy() override;

  void assignServer(TMemAPIBasic* server, int strip) override;
  virtual TMemProxy* realMemoryProxy(QMouseEvent*) { return this; }
  virtual void connectMemAPI() = 0;
  virtual void disconnectMemAPI();
  virtual void copyParameters(QDataStream& stream, unsigned flags);
  virtual void pasteParameters(const QDataStream& stream, unsigned flags);
  virtual void reset2defaults(unsigned flags);
  virtual void reset2AltDefaults(unsigned flags);
  virtual bool getInformation(double& value, double& min, double& max, bool& valid);
  virtual bool setInformation(const double& v);
  virtual void applyConnection(int strip);
  virtual bool disableAutoHide() const { return false; }
  virtual QString namedAddress() const { return m_namedAddress; }
  virtual void setNamedAddress(const QString& address);
  virtual bool isUndoEnable() const { return m_undoEnabled; }
  virtual void setUndoEnable(bool on) { m_undoEnabled = on; }
  virtual int numDefaultKind() const { return m_numDefaultKind; }
  virtual void setNumDefaultKind(int n) { m_numDefaultKind = n; }
  virtual bool disabledUI() const { return m_uiFlags & 1; }
  virtual void setDisabledUI(bool on) {
    m_uiFlags = on ? quint8(m_uiFlags | 1) : quint8(m_uiFlags & ~1);
  }
  virtual void parseSymbolicAddress();
  // Meter controls keep a connection on strips where their address did not
  // resolve: 1 for a meter (strips below 58), 2 for a threshold meter (below 40).
  virtual int meterClass() const { return 0; }

  // Binding state.
  bool isBound() const;
  int elementNumber() const;  // global element number, -1 when unbound
  qint16 element() const { return m_element; }
  qint16 channel() const { return m_channel; }
  qint16 parameter() const { return m_param; }
  quint8 kind() const { return m_kind; }
  qint16 rangeBase() const { return m_rangeBase; }
  const std::vector<RangeRow>& rows() const { return m_rows; }
  quint8 busy() const { return m_busy; }
  void raiseBusy() { ++m_busy; }
  void lowerBusy() {
    if (m_busy) --m_busy;
  }

 protected:
  quint8 m_uiFlags = 0;
  qint16 m_rangeBase = 0;
  qint16 m_element = kUnboundElement;
  qint16 m_channel = kUnboundChannel;
  qint16 m_param = kUnboundParam;
  quint8 m_kind = 0;
  quint8 m_busy = 0;
  std::vector<RangeRow> m_rows;
  QString m_namedAddress;
  bool m_undoEnabled = true;
  int m_numDefaultKind = 1;
};
