#pragma once
// The generic effect editor: one window that edits whatever built-in effect
// type an effect unit (0-3) holds. The form holds 32 knob groups and the
// special groups; every time the unit, its effect type, its utility flag or
// the type's add-on availability changes, the window rebuilds itself from the
// effect tables: it relabels and rebinds the knobs, shows the groups the type
// uses and re-pins every unit-dependent control to the unit.
//
// A following window moves with the console's selected effect unit (its unit
// buttons write that selection); a fixed-unit window (the shell's pinned
// " [Locked]" view) keeps its own unit and its unit buttons switch only it.
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>

#include "ui_genericEditor.h"

class CDial;
class CSimpleNotifier;
class QButtonGroup;
class QFrame;
class QLabel;
class TMemAPI;
class TMemAPIBasic;
class TMemProxy;
class TNameObserver;

class genericEditor : public QWidget, public Ui::genericEditor {
  Q_OBJECT
  // The unit of a fixed-unit window; invalid for a following window. A
  // property, so the window manager's QObject::property finds it too.
  Q_PROPERTY(QVariant effectUnitId READ effectUnitId)

 public:
  // Milliseconds of a monotonic clock (the tap tempo's time base).
  using Clock = std::function<qint64()>;

  explicit genericEditor(QWidget* parent = nullptr, const char* name = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
  ~genericEditor() override;

  // "effectUnitId" of a fixed-unit window answers its unit; every other
  // name (and "effectUnitId" of a following window) is QObject's property.
  QVariant property(const char* name) const;
  QVariant effectUnitId() const;
  virtual bool isSlaveWindow() const { return m_fixedUnit; }

  int currentUnit() const { return m_unit; }
  bool utilityFlag() const { return m_utility; }
  bool addOnFlag() const { return m_addOn; }
  qint64 freezeBarMaximum() const { return m_barMaximum; }
  // Completed builds (each full run of the build for a unit).
  int buildCount() const { return m_buildCount; }
  TMemAPIBasic* server() const { return m_server; }

  // The tap tempo's clock (default: a monotonic timer started with the window).
  void setClock(Clock clock);
  // How the library button opens the Library window on its Effect tab.
  // Default: the shell's window manager behind the server's window role.
  void setLibraryOpener(std::function<void()> open) { m_libraryOpener = std::move(open); }

  // The button groups.
  QButtonGroup* eightUnitGroup() const { return m_groups[0]; }
  QButtonGroup* fourUnitGroup() const { return m_groups[1]; }
  QButtonGroup* grSelectGroup() const { return m_groups[2]; }
  QButtonGroup* meterPositionGroup() const { return m_groups[3]; }
  QButtonGroup* wrenTypeGroup() const { return m_groups[4]; }
  QButtonGroup* fieldRotationGroup() const { return m_groups[5]; }
  QButtonGroup* activeUnitGroup() const { return m_activeGroup; }

  // The knob of a display position's group (0-31, 64 and 66), else null.
  CDial* knobOf(int position) const;
  // The ten level meters, large 1-8 then small 1-2.
  QList<class CMeter*> levelMeters() const;

  // The 27 channel names of the channel labels (two characters each).
  static const char* const kChannelNames[27];

 public slots:
  virtual void init();
  virtual void doLibrary();
  virtual void effectNameEdit_bridge(bool isShort, const QString& name);
  virtual void handle_fixNameEdit();
  virtual void handle_abortNameEdit();
  virtual void handle_unitChange(int unit);
  virtual void handle_radioButtonGroup(int id);
  virtual void buildUI(int unit);
  virtual void effectLoaded(int);
  virtual void postInitialize(TMemAPIBasic& server);
  virtual void setSlaveWindow(bool fixed) { m_fixedUnit = fixed; }
  virtual void tapTime();
  virtual void AutoPanTriggerEvent();
  virtual void AutoPanResetEvent();
  virtual void FreezeRecEvent();
  virtual void FreezePlayPressEvent();
  virtual void FreezePlayReleaseEvent();
  virtual void handle_sampleFreqChanged(int fs);
  virtual void handle_utilityChanged(int);
  virtual void handle_addOnEnableChanged(int);
  virtual void handle_effectTypeChanged(int);
  virtual void handle_LumenRSizeChanged(int);
  virtual void handle_FrzPrgBarChanged(int);
  virtual void handle_FxMeterInOutChanged(int);
  virtual void handle_Wren601doFlat();
  virtual void setFrzPrgBarMax(int fs);
  void hideAll();

 signals:
  void elapsedBPM(int bpm);

 protected:
  virtual void setConnection(TMemAPIBasic& server, TMemProxy& control, const QString& address);
  virtual void buildParamControllers(int unit);
  virtual void buildMeter(int unit);
  virtual void buildTitle(int unit);
  virtual void updateLibraryButton();
  virtual void getEffectParamString(int position, QString& group, QString& label,
                                    QString& value) const;
  virtual bool updateUnitStatus(int unit);
  bool event(QEvent* e) override;
  // A knob's name label fitted again when its font changes (the window's
  // fonts are raised as it opens).
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Shows a knob's name in its label: condensed while its glyphs stay apart (in the narrow face
  // from the start where narrow is set), else without its spaces; the whole name as the tool
  // tip then. True where the name took a face other than the label's own.
  bool showName(QLabel* label, const QString& name, bool narrow = false);
  // Sets a knob's read-out in the one face the widest text of its parameter takes, so that
  // every value shows in the same face (the narrow one when any value needs it); only the
  // family is the read-out's own, its size follows the window's. Gives the narrow face's family
  // when that is the one, else an empty text.
  QString showValueFace(QLabel* label, int unit, int type, int offset);
  static void setValueFamily(QLabel* label, const QString& family);
  // The objects a display position names, found once in the fixed form.
  struct Place {
    QFrame* group = nullptr;
    QLabel* label = nullptr;
    QLabel* value = nullptr;
    CDial* knob = nullptr;
  };
  // What a build was made for; a request during a build is dropped when
  // the unit still shows the same.
  struct BuiltState {
    int unit = -1, type = -1;
    bool utility = false, addOn = false;
    bool operator==(const BuiltState& o) const {
      return unit == o.unit && type == o.type && utility == o.utility && addOn == o.addOn;
    }
  };
  void wireFirstBuild();
  void runBuild(int unit);
  BuiltState stateOf(int unit) const;
  int unitTypeOf(int unit) const;
  void sendFunction(int function, int value);
  TMemAPI* memApi() const;

  TMemAPIBasic* m_server = nullptr;
  int m_unit = 0;
  bool m_fixedUnit = false;
  bool m_utility = true;
  bool m_addOn = true;
  qint64 m_barMaximum = 0;
  bool m_tapStarted = false;
  qint64 m_lastTap = 0;
  Clock m_clock;
  std::function<void()> m_libraryOpener;

  TNameObserver* m_titleObserver = nullptr;
  CSimpleNotifier* m_unitNotifier = nullptr;
  CSimpleNotifier* m_utilityNotifier = nullptr;
  CSimpleNotifier* m_addOnNotifier = nullptr;
  CSimpleNotifier* m_typeNotifier = nullptr;
  CSimpleNotifier* m_roomSizeNotifier = nullptr;
  CSimpleNotifier* m_freezeTimerNotifier = nullptr;
  CSimpleNotifier* m_meterPosNotifier = nullptr;
  CSimpleNotifier* m_surroundNotifier = nullptr;
  std::array<QButtonGroup*, 6> m_groups{};
  QButtonGroup* m_activeGroup = nullptr;
  std::array<Place, 132> m_places{};

  bool m_building = false;
  bool m_requestPending = false;
  int m_requestedUnit = 0;
  BuiltState m_built;
  int m_buildCount = 0;
};
