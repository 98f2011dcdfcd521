#pragma once
// The common part of the three reverb editors (hall 58, room 59, plate 60).
// Each shows the reverb's decay picture over a grid whose time span follows
// a zoom group (pull-down of nine spans, plus and minus buttons, auto zoom),
// a mix fader, two output meters and a drawer that slides open under a title
// label and holds ten value fields. The twins differ only in data (type,
// pictures, starting zoom step, field colour, slot names), told by a
// ReverbTwin; each twin class builds its own form and hands the widgets over
// as ReverbParts.
#include <QColor>
#include <QPointer>

#include "windows/addons/AddOnEditorFrame.h"

class CAnimMenu;
class CFader;
class CFrame;
class COnOffButton;
class CPixmapMeter;
class CPixmapSwitcher;
class CPullDownMenu;
class CReverbGraph;
class CSimpleNotifier;
class CTextSlider;
class CToggleControl;
class QFrame;

// What one twin differs in.
struct ReverbTwin {
  int ownType;               // 58, 59, 60
  const char* word;          // "Hall", "Room", "Plate" in the picture names
  int startZoom;             // the zoom step the window starts with
  QColor fieldText;          // text colour of the ten value fields
  const char* roomSizeSlot;  // SLOT(...) of the twin's room-size slot
};

// The form's widgets the common code drives.
struct ReverbParts {
  CFrame* background = nullptr;
  CFrame* params = nullptr;
  CPixmapSwitcher* grid = nullptr;
  CReverbGraph* graph = nullptr;
  CPullDownMenu* zoomMenu = nullptr;
  CToggleControl* incZoom = nullptr;  // the minus button: one span longer
  CToggleControl* decZoom = nullptr;  // the plus button: one span shorter
  COnOffButton* autoZoom = nullptr;
  CAnimMenu* drawer = nullptr;
  CPixmapSwitcher* title = nullptr;
  CFader* mix = nullptr;
  CToggleControl* dial = nullptr;
  CTextSlider* reverbTime = nullptr;
  CPixmapMeter* meterL = nullptr;
  CPixmapMeter* meterR = nullptr;
};

class ReverbEditor : public AddOnEditorFrame {
  Q_OBJECT
 public:
  enum { kZoomSteps = 9, kLumenMeterTable = 1140, kFieldTextPoints = 10 };
  // "500ms", "1s", ... "50s"; empty outside 0-8.
  static QString zoomLabel(int step);

  // A repeated call with the server already stored does nothing.
  void postInitialize(TMemAPIBasic& server) override;

  // 1 while the drawer is fully open, 0 in every other state (closed,
  // opening, closing).
  virtual int menuStatus() const;
  // Jumps the drawer to open (non-zero) or closed (0) without animation.
  virtual void setMenuStatus(int status);

  // The zoom step the pull-down shows.
  int zoomStep() const;
  const ReverbParts& parts() const { return m_parts; }
  const ReverbTwin& twin() const { return m_twin; }
  CSimpleNotifier* roomSizeNotifier() const;

 protected:
  ReverbEditor(const ReverbTwin& twin, QWidget* parent, Qt::WindowFlags flags);

  // Called by the twin right after its form is built: takes the widgets
  // and makes the one form connection that cannot be written in the form
  // (the drawer's state enum to the title's picture number).
  void adoptForm(const ReverbParts& parts);
  // The starting state, in nine steps.
  void initReverb();
  // The room-size slot's work: the Reverb Time field re-reads its value.
  void reloadReverbTime();
  // The opening auto zoom: the graph picks its step from the unit's
  // parameters, then the pull-down is set to it in any case.
  void openingAutoZoom();

  // The room-size notifier and the two meters.
  void ownPostInitialize() override;

 private:
  const ReverbTwin m_twin;
  ReverbParts m_parts;
  QPointer<CSimpleNotifier> m_roomSize;
};
