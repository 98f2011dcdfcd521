#pragma once
// CLibraryPanel frames one library list in the Library window: the border,
// the column headings above the list, a title band below it, optionally the
// file area with the name field and four button slots; it keeps itself
// anchored to its parent's right and bottom edges, forwards the file and
// protect buttons to its list and reports the protect state of the list's
// selection. CLibTitleEdit is the in-place title editor the list lays over a
// row; TLibPnlEater keeps an anchored panel sized to its parent.
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "controls/DrawnText.h"
#include "controls/NameEditor.h"

class CLibraryList;
class CLibraryPanel;
class TMemAPIBasic;

class CLibTitleEdit : public CNameEditor {
  Q_OBJECT
 public:
  explicit CLibTitleEdit(QWidget* parent = nullptr, const char* name = nullptr);

 signals:
  void tabPressed(bool shift);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
};

class TLibPnlEater : public QObject {
  Q_OBJECT
 public:
  explicit TLibPnlEater(CLibraryPanel* panel) : QObject(nullptr), m_panel(panel) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CLibraryPanel* m_panel;
};

class CLibraryPanel : public QWidget, public TDrawnTextSource {
  Q_OBJECT
  Q_PROPERTY(bool fileInfoShow READ fileInfoShow WRITE setFileInfoShow)
  Q_PROPERTY(bool protectShow READ protectShow WRITE setProtectShow)
  Q_PROPERTY(bool patchLinkShow READ patchLinkShow WRITE setPatchLinkShow)
  Q_PROPERTY(int listY READ listY WRITE setListY)
  Q_PROPERTY(int libTitleHeight READ libTitleHeight WRITE setLibTitleHeight)
  Q_PROPERTY(QString libTitleString READ libTitleString WRITE setLibTitleString)
  Q_PROPERTY(bool anchor READ anchor WRITE setAnchor)
  Q_PROPERTY(int anchorMarginRight READ anchorMarginRight WRITE setAnchorMarginRight)
  Q_PROPERTY(int anchorMarginBottom READ anchorMarginBottom WRITE setAnchorMarginBottom)
  Q_PROPERTY(int rowNumber READ rowNumber WRITE setRowNumber)
  Q_PROPERTY(int indexWidth READ indexWidth WRITE setIndexWidth)
  Q_PROPERTY(QPixmap triMarkImg READ triMarkImg WRITE setTriMarkImg)
  Q_PROPERTY(QPixmap crossMarkImg READ crossMarkImg WRITE setCrossMarkImg)
  Q_PROPERTY(int indexOrigin READ indexOrigin WRITE setIndexOrigin)
 public:
  explicit CLibraryPanel(QWidget* parent = nullptr, const char* name = nullptr);
  ~CLibraryPanel() override;

  CLibraryList* list() const { return m_list; }
  void setServer(TMemAPIBasic* server) { m_server = server; }
  TMemAPIBasic* server() const { return m_server; }
  int tabIndex() const { return m_tab; }
  // The column headers, then the library's title under the list, as painted.
  QVector<TDrawnText> drawnTexts() const override;

  bool fileInfoShow() const { return m_fileInfoShow; }
  bool protectShow() const { return m_protectShow; }
  bool patchLinkShow() const { return m_patchLinkShow; }
  int listY() const { return m_listY; }
  int libTitleHeight() const { return m_titleHeight; }
  QString libTitleString() const { return m_title; }
  bool anchor() const { return m_anchor; }
  int anchorMarginRight() const { return m_marginRight; }
  int anchorMarginBottom() const { return m_marginBottom; }
  int rowNumber() const;
  int indexWidth() const;
  QPixmap triMarkImg() const;
  QPixmap crossMarkImg() const;
  int indexOrigin() const;

  virtual void setFileInfoShow(bool on);
  virtual void setProtectShow(bool on);
  virtual void setPatchLinkShow(bool on);
  virtual void setListY(int y);
  virtual void setLibTitleHeight(int h);
  virtual void setLibTitleString(QString text);
  virtual void setAnchor(bool on);
  virtual void setAnchorMarginRight(int m);
  virtual void setAnchorMarginBottom(int m);
  virtual void setRowNumber(int n);
  virtual void setIndexWidth(int w);
  virtual void setTriMarkImg(const QPixmap& p);
  virtual void setCrossMarkImg(const QPixmap& p);
  virtual void setIndexOrigin(int o);

  // Applies the anchored size whether or not the panel is anchored.
  void resizeToAncher();
  void emitUpdateProtectControl(bool on) { emit updateProtectControl(on); }
  // Whether an effect entry may replace the selected unit's effect.
  bool showEffSacrificeConfirmation(int row);

 public slots:
  void getFocusProxy(bool on);
  void newItemSelect();
  void reloadProtectStatus();
  void clickedProtect();
  void setItemClear() {}
  void btnOpenClick();
  void btnCloseClick();
  void btnSaveClick();
  void btnSaveAsClick();
  void changeFileNamae(QString name);
  void fixTitle();
  void changeTab(int tab) { m_tab = tab; }

 signals:
  void getFocus(bool on);
  void titleChange(QString& name);
  void updateProtectControl(bool on);
  void mousePressed();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void layoutList();

  CLibraryList* m_list = nullptr;
  TLibPnlEater* m_eater = nullptr;
  QPointer<QWidget> m_watched;
  TMemAPIBasic* m_server = nullptr;
  int m_tab = -1;
  bool m_fileInfoShow = false;
  bool m_protectShow = false;
  bool m_patchLinkShow = false;
  int m_listY = 80;
  int m_titleHeight = 24;
  QString m_title;
  bool m_anchor = false;
  int m_marginRight = 10;
  int m_marginBottom = 10;
};
