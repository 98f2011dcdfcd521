#pragma once
// The tab strip heading the patch editor and the Library window: a row of
// fixed-width tabs drawn by the program above a framed page area. It only
// reports the selected tab (tabChanged); the window switches its pages. It
// can keep itself anchored to its parent's right and bottom edges, and a
// child widget stack anchored to its own.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include "shell/Fonts.h"

class COrrTabWidget;

class COrrTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit COrrTabBar(QWidget* parent = nullptr, const char* name = nullptr);

  const QStringList& titles() const { return m_titles; }
  int tabWidthValue() const { return m_tabWidth; }
  void setTabWidthValue(int w) { m_tabWidth = w; }
  // The hit area of tab i: the slot at the painting pitch, rows 0 to 19.
  QRect hitRect(int i) const;
  void clearTabs();
  void addOrrTab(const QString& title);
  // The captions' size in form points.
  enum { kCaptionPoints = 10 };
  // The face the captions are drawn in, and the rectangle caption i is drawn
  // into (centred at its top), as the selected tab or as a lower one.
  QFont captionFont() const;
  QRect captionRect(int i, bool selected) const;
  // Caption i as it is drawn: its text (the title or a shorter form) and the
  // face that holds it inside its rectangle.
  EditorFonts::TFittedText fittedCaption(int i, bool selected) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  static int inkWidth(const QFont& f, const QString& text);
  friend class COrrTabWidget;
  QStringList m_titles;
  int m_tabWidth = 130;
  COrrTabWidget* m_owner = nullptr;
};

// Follows the parent's resizes for the tab strip's anchoring.
class TOrrTabEater : public QObject {
  Q_OBJECT
 public:
  explicit TOrrTabEater(COrrTabWidget* tabs);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  COrrTabWidget* m_tabs;
};

class COrrTabWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString titleString READ titleString WRITE setTitleString)
  Q_PROPERTY(int tabWidth READ tabWidth WRITE setTabWidth)
  Q_PROPERTY(QColor enblFontColor READ enblFontColor WRITE setEnblFontColor)
  Q_PROPERTY(QColor disablFontColor READ disablFontColor WRITE setDisablFontColor)
  Q_PROPERTY(bool anchor READ anchor WRITE setAnchor)
  Q_PROPERTY(int anchorMarginRight READ anchorMarginRight WRITE setAnchorMarginRight)
  Q_PROPERTY(int anchorMarginBottom READ anchorMarginBottom WRITE setAnchorMarginBottom)
  Q_PROPERTY(bool widgetStackAnchor READ widgetStackAnchor WRITE setWidgetStackAnchor)
  Q_PROPERTY(int widgetStackMarginRight READ widgetStackMarginRight WRITE setWidgetStackMarginRight)
  Q_PROPERTY(
      int widgetStackMarginBottom READ widgetStackMarginBottom WRITE setWidgetStackMarginBottom)
 public:
  // The window colour of the strip's background, RGB (82, 93, 115).
  static QColor bgColor() { return QColor(82, 93, 115); }

  explicit COrrTabWidget(QWidget* parent = nullptr, const char* name = nullptr);
  ~COrrTabWidget() override;

  QString titleString() const { return m_titleString; }
  int tabWidth() const { return m_bar->tabWidthValue(); }
  QColor enblFontColor() const { return m_enblFontColor; }
  QColor disablFontColor() const { return m_disablFontColor; }
  bool anchor() const { return m_anchor; }
  int anchorMarginRight() const { return m_anchorMarginRight; }
  int anchorMarginBottom() const { return m_anchorMarginBottom; }
  bool widgetStackAnchor() const { return m_widgetStackAnchor; }
  int widgetStackMarginRight() const { return m_widgetStackMarginRight; }
  int widgetStackMarginBottom() const { return m_widgetStackMarginBottom; }
  int currentTab() const { return m_current; }
  COrrTabBar* tabBar() const { return m_bar; }

  void resizeToAncher();
  QWidget* getChildWStack() const;

 public slots:
  virtual void setTitleString(const QString& text);
  virtual void setTabWidth(int w);
  virtual void setEnblFontColor(const QColor& c);
  virtual void setDisablFontColor(const QColor& c);
  virtual void setAnchor(bool on);
  virtual void setAnchorMarginRight(int m);
  virtual void setAnchorMarginBottom(int m);
  virtual void setWidgetStackAnchor(bool on);
  virtual void setWidgetStackMarginRight(int m);
  virtual void setWidgetStackMarginBottom(int m);
  // Selects tab i; an index outside the tabs (a stale saved layout) is ignored.
  void changeTab(int i);
  // Follows the bar's own current index (also -1 while the bar is emptied).
  void changeTabWithInternalId(int i);

 signals:
  void tabChanged(int index);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void select(int i);
  void stackResize();

  int m_current = -1;
  QColor m_enblFontColor;
  QColor m_disablFontColor;
  bool m_anchor = false;
  int m_anchorMarginRight = 10;
  int m_anchorMarginBottom = 10;
  COrrTabBar* m_bar = nullptr;
  QString m_titleString;
  bool m_widgetStackAnchor = false;
  int m_widgetStackMarginRight = 10;
  int m_widgetStackMarginBottom = 10;
  TOrrTabEater* m_filter = nullptr;
};
