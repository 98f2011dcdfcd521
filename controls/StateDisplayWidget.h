#pragma once
// The state picture display: one of up to nine pictures chosen by the value
// of one parameter (a knee lamp, a pairing link, a section symbol). Follows
// the model, takes a value from its window, writes a value on request and
// reports left clicks.
#include <QFrame>
#include <QPixmap>
#include <QStringList>

#include "server/MemProxy.h"

class StateDisplayWidget : public QFrame, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
  Q_PROPERTY(bool booleanLogic READ booleanLogic WRITE setBooleanLogic)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  enum { kStates = 9 };
  // The stored value before the first one arrives; no real value equals it.
  static constexpr int kNoValue = int(0xDEADBEEF);

  explicit StateDisplayWidget(QWidget* parent = nullptr, const char* name = nullptr);

  QString imageList() const { return m_names.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_prefix; }
  bool booleanLogic() const { return m_booleanLogic; }
  int value() const { return m_value; }

  // The picture shown for v (booleanLogic applied, limited to states 0-8).
  QPixmap pixmapObject(int v) const;
  QPixmap lookupPixmapInCache() const { return pixmapObject(m_value); }
  void repaintScreenPrimitive(QPainter& painter, const QRect& rect) const;
  QSize sizeHint() const override;

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
  virtual void polish() { ensurePolished(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setImageList(const QString& text);
  void setPathPrefix(const QString& prefix);
  void setValue(int v);
  void setValueFromData(int v);
  void setBooleanLogic(bool on) { m_booleanLogic = on; }
  // The picture drawn for a value without a picture of its own.
  void setFallbackPicture(const QPixmap& picture) {
    m_fallback = picture;
    update();
  }

 signals:
  void clicked(int channel);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  int stateOf(int v) const;
  void showValue(int v);
  void reload();

  QStringList m_names;
  QString m_prefix;
  QPixmap m_pictures[kStates];
  int m_value = kNoValue;
  bool m_booleanLogic = false;
  bool m_pressed = false;
  QPixmap m_fallback;
};
