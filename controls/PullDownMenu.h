#pragma once
// The picture pull-down: a label that shows one picture per choice and, when
// clicked, drops a menu of the choices' names over its last row. The bound
// parameter holds the index of the chosen item.
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <vector>

#include "server/MemProxy.h"

class QAction;

// The popup of a pull-down: triggers an item only for a release inside it,
// and gives its owner a release when it closes.
class CMenuObject : public QMenu {
  Q_OBJECT
 public:
  explicit CMenuObject(QWidget* parent = nullptr, const char* name = nullptr);
  QWidget* owner() const { return m_owner; }
  void setOwner(QWidget* owner) { m_owner = owner; }
  // Remembers the owner and opens below it.
  void popup(QWidget* owner);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QPointer<QWidget> m_owner;
};

class CPullDownMenu : public QLabel, public TMemProxy {
  Q_OBJECT
  Q_PROPERTY(QString imageList READ imageList WRITE setImageList)
  Q_PROPERTY(QString pathPrefix READ pathPrefix WRITE setPathPrefix)
  Q_PROPERTY(QString menuItemList READ menuItemList WRITE setMenuItemList)
  Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
  Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
  Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
  Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
 public:
  explicit CPullDownMenu(QWidget* parent = nullptr, const char* name = nullptr);

  QString imageList() const { return m_names.join(QLatin1Char(';')); }
  QString pathPrefix() const { return m_prefix; }
  QString menuItemList() const { return m_items.join(QLatin1Char(';')); }
  int nSubImages() const { return m_nSubImages; }
  int currentItem() const { return m_current; }
  // Selectable indices: the image count with one image per item, else the
  // number of bands (a count below 1 counts as 1).
  int limit() const;
  CMenuObject* menu() const { return m_popup; }
  const std::vector<QAction*>& actions() const { return m_actions; }
  // The item whose action is checked, -1 for none.
  int checkedItem() const;
  // The picture drawn for the current item.
  QPixmap currentPicture() const;

  void popup();

  // TMemProxy
  void connectMemAPI() override;
  QString namedAddress() const override { return TMemProxy::namedAddress(); }
  bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
  int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

 public slots:
  void process(const UINT8* data, int operation, UInt32 extra) override;
  void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
  void reloadMemoryAPIValues() { process(nullptr, eProcessChanged, 0); }
  void setUndoEnable(bool on) override { TMemProxy::setUndoEnable(on); }
  void setNumDefaultKind(int n) override { TMemProxy::setNumDefaultKind(n); }
  void setImageList(const QString& text);
  void setPathPrefix(const QString& prefix);
  void setMenuItemList(const QString& text);
  void setnSubImages(int n);
  void setCurrentImage(int i);
  void indexChanged(int i);
  void incMenu();
  void decMenu();
  void toggleImage();
  void changedTheMenu(QAction* action);

 signals:
  void valueChanged(int index);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void reload();
  void refreshSize();
  void check(int i);
  int bands() const { return qMax(1, m_nSubImages); }

  QStringList m_names;
  QString m_prefix;
  QStringList m_items;
  QList<QPixmap> m_images;
  int m_current = 0;
  CMenuObject* m_popup = nullptr;
  std::vector<QAction*> m_actions;
  int m_nSubImages = 1;
};
