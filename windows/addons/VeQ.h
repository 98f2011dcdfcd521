#pragma once
// The vintage EQ editor (effect type 56, window "Wren601"): six bands over
// the EQ's response graph. Band 1 has a low-cut type knob, bands 2-5 Q
// knobs, band 6 a high-cut type knob; every band a frequency and a gain knob
// and a four-state switch. Input and output volume knobs with a pair of
// level meters, the drive/clean type switches and the flat button sit on the
// left. The bar at the bottom folds the graph away (the window loses 192
// pixels) and unfolds it again; VeqHelper keeps the fold state in the saved
// window layout. Holding the flat button first flattens the six gains and,
// after a second, resets the whole EQ to its defaults, once a second until
// the release; one undo step restores the state before the press.
//
// The form's bar reacts to presses at x 200-327, y 0-19: its hot-spot label
// counts a press strictly inside its rectangle, so the rectangle is drawn one
// pixel around that span. The bar's picture draws its handle there, an arrow
// pointing up on a plate over rows 3-15 that reads the same upside down; the
// folded bar shows those rows mirrored, the arrow pointing down. The knobs' value texts are the
// unit's effect value texts of their display positions (table id -101 - position); the frequency
// texts are 39 pixels wide, room for "2.50kHz" in the dot font.
#include <QPointer>
#include <QTimer>

#include "shell/DocumentAreaWindows.h"
#include "ui_VeQ.h"
#include "windows/addons/AddOnEditorFrame.h"

class VeQ : public AddOnEditorFrame, public Ui::VeQ {
  Q_OBJECT
 public:
  enum { kOwnType = 56, kFoldHeight = 192, kFlatRepeatMs = 1000, kTextPoints = 10 };
  // Shortens the flat button's repeat for tests; 0 or less restores 1000 ms.
  static void setFlatRepeatForTesting(int ms);
  static int flatRepeatMs();

  explicit VeQ(QWidget* parent = nullptr, const char* name = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());

  virtual TMemAPIBasic* memAPI() const { return server(); }
  // False: bar open, graph shown; true: bar closed, graph folded away.
  virtual bool barStatus() const { return m_barClosed; }
  // The window heights with the bar open and closed, and the one applied.
  int openHeight() const { return m_heights[0]; }
  int closedHeight() const { return m_heights[1]; }
  int currentHeight() const { return m_currentHeight; }
  bool moved() const { return m_moved; }
  // The flat button's repeat timer; null before the first press.
  QTimer* flatTimer() const { return m_flatTimer; }

 public slots:
  virtual void init();
  // A click inside the bar's hot spot: folds or unfolds the graph.
  virtual void handleCloseBar();
  virtual void setFlatTimer();
  virtual void resetFlatTimer();
  // Filter types up to 1 (cut off, any value below) leave the outer band
  // without gain: its gain knob is greyed and its value text hidden.
  virtual void handleChageLowFilterType(int type);
  virtual void handleChangeHighFilterType(int type);
  virtual void startFlatSeq();
  // A saved layout's bar status; nothing unless it differs from the present.
  virtual void setBarStatus(bool closed);

 protected:
  void ownPostInitialize() override;
  void afterEffectCheck(EUnitState state) override;

 private:
  // Moves the bar and resizes the background for a new bar status (unless
  // already moved), then hides or shows the graph and the zoom buttons.
  void translateControls();
  // A new bar status: the layout, the window height and its sub-window.
  void applyBarStatus();
  void applyHeight();
  // The bar's picture for the bar status: folded, its handle's arrow points down.
  void showBarHandle();
  void outerBandType(int type, CDial* gain, CLabelDisplay* label);

  bool m_barClosed = false;
  bool m_moved = true;
  int m_heights[2] = {400, 208};
  int m_currentHeight = 400;
  QPixmap m_openBar;
  QPointer<QTimer> m_flatTimer;
};

// The vintage EQ editor as the window manager builds it: its bar status is
// kept in the saved window layout. A value of any type is read as a number
// (anything else as 0); non-zero closes the bar.
class VeqHelper : public VeQ, public IPersistPrivateData {
  Q_OBJECT
 public:
  using VeQ::VeQ;
  void ppd_save(QVariant& value) override;
  void ppd_load(const QVariant& value) override;
};
