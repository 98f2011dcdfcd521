#pragma once
// A small designer control: a numbered list of text items under a title; a
// left click on an item opens a menu of fixed choices, and the choice
// replaces the item's text. Bound to nothing; the items live in memory only.
#include <QColor>
#include <QStringList>
#include <QWidget>

#include "controls/DrawnText.h"

class QAction;
class QMenu;

class CPatchEffect : public QWidget, public TDrawnTextSource {
  Q_OBJECT
  Q_PROPERTY(QColor titleFGColor READ titleFGColor WRITE setTitleFGColor)
  Q_PROPERTY(QColor titleBGColor READ titleBGColor WRITE setTitleBGColor)
  Q_PROPERTY(QColor itemFGColor READ itemFGColor WRITE setItemFGColor)
  Q_PROPERTY(QColor itemBGColor READ itemBGColor WRITE setItemBGColor)
  Q_PROPERTY(int titleWidth READ titleWidth WRITE setTitleWidth)
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
  Q_PROPERTY(QString itemTitle READ itemTitle WRITE setItemTitle)
  Q_PROPERTY(QString itemsString READ itemsString WRITE setItemsString)
  Q_PROPERTY(QString menuString READ menuString WRITE setMenuString)
 public:
  explicit CPatchEffect(QWidget* parent = nullptr, const char* name = nullptr);

  QColor titleFGColor() const { return m_titleFG; }
  QColor titleBGColor() const { return m_titleBG; }
  QColor itemFGColor() const { return m_itemFG; }
  QColor itemBGColor() const { return m_itemBG; }
  int titleWidth() const { return m_titleWidth; }
  int itemHeight() const { return m_itemHeight; }
  QString itemTitle() const { return m_itemTitle; }
  QString itemsString() const { return m_itemsString; }
  QString menuString() const { return m_menuString; }
  const QStringList& items() const { return m_items; }
  const QStringList& choices() const { return m_choices; }
  QMenu* choiceMenu() const { return m_menu; }
  int currentItem() const { return m_current; }
  // The item a press at (x, y) opens the menu for, -1 for none.
  int itemAt(const QPoint& p) const;

  int cellLeft() const { return m_titleWidth + 4; }
  int cellRight() const { return width() - 3; }
  int cellWidth() const { return width() - m_titleWidth - 6; }
  int cellTop(int r) const { return (m_itemHeight + 2) * (r + 1) + 2; }
  int cellBottom(int r) const { return (m_itemHeight + 2) * (r + 2) - 1; }
  // The title, then each row's number and item, as painted.
  QVector<TDrawnText> drawnTexts() const override;

  // Opens the choice menu for presses; replaceable so tests need no modal loop.
  typedef void (*MenuRunner)(QMenu* menu, const QPoint& globalPos);
  static void setMenuRunner(MenuRunner runner);

 public slots:
  virtual void setTitleFGColor(const QColor& c);
  virtual void setTitleBGColor(const QColor& c);
  virtual void setItemFGColor(const QColor& c);
  virtual void setItemBGColor(const QColor& c);
  virtual void setTitleWidth(int w);
  virtual void setItemHeight(int h);
  virtual void setItemTitle(const QString& t);
  virtual void setItemsString(const QString& text);
  virtual void setMenuString(const QString& text);
  void menuActivated(QAction* action);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QColor m_titleFG, m_titleBG, m_itemFG, m_itemBG;
  int m_titleWidth = 11;
  int m_itemHeight = 13;
  QString m_itemTitle;
  QString m_itemsString;
  QString m_menuString;
  QStringList m_items;
  QStringList m_choices;
  QMenu* m_menu = nullptr;
  int m_current = -1;
};
