#pragma once
// The skeleton the surround add-on editors (room early reflections, auto
// doppler, field rotation) are built on: the server and the effect unit the
// window follows, the standard notifiers of postInitialize, the close and
// grey-out rule of effectChanged, the refresh event a window posts to itself
// when effectChanged runs on another thread, and the "effectUnitId" property
// the window manager finds an open editor of a unit by.
//
// A window derives from CAddOnEditor with its own effect type, builds its
// form in its constructor, and calls postInitializeStandard at the start of
// its own postInitialize; it adds its own notifiers when that returns true.
#include <QVariant>
#include <QWidget>

class TMemAPIBasic;
class CSurroundPanel2;
class QPixmap;

// Masks out of picture every pixel of the key colour, the colour at (x, y)
// (black when that lies outside the picture): the editors' views draw their
// points and handles this way. A null picture stays as it is.
void maskKeyColour(QPixmap& picture, int x, int y);

class CAddOnEditor : public QWidget {
  Q_OBJECT
  // -1 until postInitialize; a property, so QObject::property finds it too.
  Q_PROPERTY(int effectUnitId READ effectUnitId)

 public:
  CAddOnEditor(int ownType, QWidget* parent, Qt::WindowFlags flags);
  ~CAddOnEditor() override;

  int ownEffectType() const { return m_ownType; }
  int effectUnitId() const { return m_unit; }
  TMemAPIBasic* server() const { return m_server; }
  // "effectUnitId" answers the unit; every other name is QObject's.
  QVariant property(const char* name) const;

 public slots:
  // Closes the editor when the unit holds another type or the add-on is
  // disabled, greys it while the unit's utility is off, restores it
  // otherwise. Off the GUI thread it posts the refresh event and returns.
  virtual void effectChanged();
  virtual void effectTypeChanged(int);
  virtual void addOnEnableChanged(int);
  virtual void effectUtilityChanged(int);

 protected:
  // Shows the console's surround mode on the panel. The link and rear
  // divergence controls belong to mode 3 only: modes 0-2 hide them, other
  // values leave them as they are.
  void showSurroundMode(CSurroundPanel2* panel, QWidget* link, QWidget* rearDial,
                        QWidget* rearEdit);
  // The standard part of postInitialize: acts only for a server other than
  // the stored one (true then), storing it, connecting its effectLoaded(),
  // taking the selected effect unit and creating the three standard
  // notifiers. clearGuard runs between storing the server and the rest.
  bool postInitializeStandard(TMemAPIBasic& server);
  // Calls slot (of this window) whenever the console's surround mode or a
  // surround bus assignment (8 buses, 3.1, 5.1 and 6.1) changes.
  void followSurroundMode(TMemAPIBasic& server, const char* slot);
  // Gives the text of every edit field of the form, and with otherSliders
  // of every other slider too, the editors' light blue.
  void tintFieldTexts(bool otherSliders = false);
  virtual void clearReentryGuard() {}
  bool event(QEvent* e) override;
  // A hidden or minimised window checks nothing: it checks again when shown.
  void showEvent(QShowEvent* e) override;

 private:
  const int m_ownType;
  TMemAPIBasic* m_server = nullptr;
  int m_unit = -1;
};
