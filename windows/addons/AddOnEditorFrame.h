#pragma once
// The common base of the add-on effect editors: a picture window that edits
// one effect unit (0-3) while the unit holds the editor's own add-on effect
// type. It follows the unit's effect type, its utility flag and the add-on
// flag of the type it holds, and has three outcomes:
//   - usable: the unit holds the own type, its add-on is enabled and the
//     utility flag is on;
//   - greyed: the same, but utility 0: a greyed snapshot of the editor covers
//     it and its direct children are hidden;
//   - closed: the unit holds another type or the add-on is disabled: the
//     editor's sub-window is deleted on the next event-loop pass.
//
// An editor class derives from this base and its designer form class:
//   class Rede260 : public AddOnEditorFrame, public Ui::Rede260 { ... };
// builds its form in its constructor, sets up its own state in init(), adds
// its own steps to postInitialize through ownPostInitialize() and its own
// follow-up to the check through afterEffectCheck().
#include <QPointer>
#include <QVariant>
#include <QWidget>

class CKnobBase;
class CLabelDisplay;
class CSimpleNotifier;
class TMemAPIBasic;

class AddOnEditorFrame : public QWidget {
  Q_OBJECT
  // The unit the editor edits; -1 until postInitialize. The window manager
  // finds an open editor of a unit through it.
  Q_PROPERTY(int effectUnitId READ effectUnitId)

 public:
  // The outcome of one check of the unit.
  enum EUnitState { eWrongUnit, eGreyed, eUsable };

  // parent and flags go to QWidget; ownType is the effect type code that the
  // editor edits (52-67).
  AddOnEditorFrame(int ownType, QWidget* parent, Qt::WindowFlags flags);
  ~AddOnEditorFrame() override;

  int ownType() const { return m_ownType; }
  int effectUnitId() const { return m_server ? m_unit : -1; }
  int unit() const { return m_unit; }
  TMemAPIBasic* server() const { return m_server; }
  // "effectUnitId" answers the unit (-1 before postInitialize); every other
  // name, a null one included, is QObject's property.
  QVariant property(const char* name) const;

  // Binds the editor to the unit the server names as selected: stores the
  // server, takes the unit, follows the server's effectLoaded() and the
  // three parameters, then runs the editor's own steps. A repeated call
  // replaces the notifiers (never doubles them).
  virtual void postInitialize(TMemAPIBasic& server);

  // Runs of the check on the GUI thread (tests and benchmarks).
  int checkRuns() const { return m_checkRuns; }
  // The outcome of the last full check (eUsable before the first one).
  EUnitState lastState() const { return m_lastState; }

 public slots:
  // Re-checks the unit and applies the outcome. Off the GUI thread it only
  // posts an EffectChangedEvent to the editor, which re-runs it there.
  virtual void effectChanged();
  virtual void effectTypeChanged(int);
  virtual void addOnEnableChanged(int);
  virtual void effectUtilityChanged(int);

 protected:
  // The window hint every add-on editor but the tape deck sets: stays on
  // top alone (the shell keeps it on the sub-window only).
  void setStaysOnTopAlone();
  // WA_StaticContents and a window fixed to the form's size.
  void fixToSize(int width, int height);
  // Forgets the server (init of every editor).
  void clearServer() { m_server = nullptr; }
  // Replaces the form's connection of a level knob's value text to its label:
  // the label shows the text without the blank the console keeps after a
  // sign ("+ 11.0dB" as "+11.0dB"), so that two-digit levels fit narrow
  // labels; withUnit false also drops the last two characters, the unit.
  static void showSignedLevel(CKnobBase* knob, CLabelDisplay* label, bool withUnit);

  // The editor's own steps after the common ones of postInitialize.
  virtual void ownPostInitialize() {}
  // The editor's own follow-up after a full check on the GUI thread (not
  // called for eWrongUnit: the editor is about to be deleted).
  virtual void afterEffectCheck(EUnitState) {}
  // Reads the state of the unit (on any thread; the server locks).
  EUnitState readUnitState() const;

  bool event(QEvent* e) override;
  // A sub-window that was minimised hid the editor; changes made meanwhile
  // were not applied, so the editor checks its unit again once shown.
  void showEvent(QShowEvent* e) override;

 private:
  void deleteNotifiers();

  const int m_ownType;
  TMemAPIBasic* m_server = nullptr;
  int m_unit = 0;
  int m_checkRuns = 0;
  EUnitState m_lastState = eUsable;
  QPointer<CSimpleNotifier> m_notifiers[3];
};
