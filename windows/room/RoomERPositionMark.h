#pragma once
// The position marks of the room early-reflection editor: one store of ten
// marks of up to five (LR, FR) room positions, shared by every Room ER window
// of the run (memory only), and the mark button that shows one mark's
// positions as white dots on its picture.
#include <QObject>

#include "controls/strip/OnOffButtonImages.h"

class CRoomERPositionMark : public QObject {
  Q_OBJECT
 public:
  enum { kMarks = 10, kPairs = 5 };
  // The one store of the run.
  static CRoomERPositionMark& instance();

  // 0 for a mark outside 0-9.
  int getMarkCount(int mark) const;
  // -1 for a mark outside 0-9; callers pass an index below the count.
  int getMarkLR(int mark, int index) const;
  int getMarkFR(int mark, int index) const;
  // Both emit markChanged(mark) in every case; only marks 0-9 change.
  void clearMark(int mark);
  void setMark(int mark, int lr, int fr);
  // Empties every mark (a new run; tests).
  void clearAll();

 signals:
  void markChanged(int mark);

 private:
  CRoomERPositionMark() = default;
  static bool valid(int mark) { return mark >= 0 && mark < kMarks; }
  static int slot(int index) { return qBound(0, index, int(kPairs) - 1); }
  int m_count[kMarks] = {};
  int m_lr[kMarks][kPairs] = {};
  int m_fr[kMarks][kPairs] = {};
};

class CPositionMarkButton : public COnOffButtonImages {
  Q_OBJECT
 public:
  explicit CPositionMarkButton(QWidget* parent = nullptr, const char* name = nullptr);
  ~CPositionMarkButton() override;

  // Frame 2 on, 1 on and pressed, 0 off, 3 off and pressed; on follows the
  // light phase while blinking, else the checked state.
  int imageIndex() const override;
  bool blink() const { return m_blink; }
  bool light() const { return m_light; }
  bool entered() const { return m_entered; }
  int markCount() const { return m_count; }
  // Where dot i is drawn on the button (pressed: one pixel lower).
  QPoint dotPosition(int i) const;
  void polish() override { ensurePolished(); }

 signals:
  void mouseEntered(bool in);

 public slots:
  void clearMark();
  void setMark(int lr, int fr);
  void setBlink(bool on);
  void setLight(bool on);

 protected:
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void dropBackground();
  bool m_blink = false;
  bool m_light = false;
  bool m_entered = false;
  int m_count = 0;
  int m_lr[CRoomERPositionMark::kPairs] = {};
  int m_fr[CRoomERPositionMark::kPairs] = {};
};
