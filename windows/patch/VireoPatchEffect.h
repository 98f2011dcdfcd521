#pragma once
// The EFFECT page of the patch editor: the console's four effect units with
// a popup for the source of each of their two inputs (bound popups that
// write the effect input patch) and one for the destination of each of
// their two outputs. An output's routing lives in the destinations it
// feeds, so the page finds it by scanning every destination and a choice
// takes the output away from all of them before patching the chosen one.
// Each unit's label names the effect type loaded in it.
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "ui_VireoPatchEffect.h"

class CPopup;
class CSimpleNotifier;
class PatchMatrix;
class QLabel;
class TMemAPIBasic;

class VireoPatchEffect : public QWidget, public Ui::VireoPatchEffect {
  Q_OBJECT
 public:
  // The library button's place in the form, and the background picture.
  enum { kFormButtonX = 622, kPictureWidth = 357 };
  // Patch values of an effect output i (0-27): 121 + i as the source of a
  // destination, 139 + its rank among the outputs that feed effect inputs.
  enum { kOutBase = 121, kFxSourceBase = 139, kFirstFxDestination = 223 };

  explicit VireoPatchEffect(QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());
  ~VireoPatchEffect() override;

  // Whether effect output i can feed effect inputs, and its rank k among
  // those outputs (-1 for none).
  static int feedRank(int output);
  // The output of rank k (0-15), -1 outside.
  static int outputOfRank(int rank);

  TMemAPIBasic* server() const { return m_server; }
  const QMap<int, CPopup*>& outputMap() const { return m_outputs; }
  const QMap<int, CPopup*>& inputMap() const { return m_inputs; }
  const QMap<int, QLabel*>& nameMap() const { return m_names; }
  // The output popups in their order (units 1-4, outputs 1 and 2).
  QList<CPopup*> outputPopups() const;
  QList<CPopup*> inputPopups() const;
  // The notifiers the page keeps for its present binding.
  int notifierCount() const;
  // Output displays refreshed so far (a console burst is one refresh).
  int outputRefreshCount() const { return m_outRefreshes; }

  virtual void setupEffectWidgetMap();
  // Binds the page; called again at every re-binding of the window, when it
  // replaces its notifiers and keeps its connections.
  virtual void postInitialize(TMemAPIBasic& server, PatchMatrix* window);

  // Removes the choices this console lacks from an output or input popup.
  static void delAllEntriesOuts(int, int, CPopup* popup);
  static void delAllEntries(int, CPopup* popup);
  // Removes the choices of values last down to first.
  static void delEntry(CPopup* popup, int first, int last);
  // The output display refreshed now (what a pending refresh would do).
  void refreshOutputs();

 public slots:
  // One notifier per channel of the address's element, each running slot.
  virtual void helpAssign(QObject* tag, const char* address, const char* slot);
  virtual void selectEffOut(int position, CPopup* popup);
  virtual void effectTypeChange(int, CSimpleNotifier*);
  virtual void handle_pairModeChange(int);
  virtual void setEffectInLabel(int, CSimpleNotifier*);
  // Asks for one output refresh on the GUI thread; requests made before it
  // runs share it.
  virtual void setEffectOutLabel(int, CSimpleNotifier*);

 private slots:
  void runPendingOutRefresh();

 private:
  void deleteNotifiers();
  // Writes 0 to every destination and effect input that holds output i.
  void releaseOutput(int output);
  void write(int element, int param, int channel, int value);

  TMemAPIBasic* m_server = nullptr;
  QPointer<PatchMatrix> m_window;
  QMap<int, CPopup*> m_outputs;
  QMap<int, CPopup*> m_inputs;
  QMap<int, QLabel*> m_names;
  QList<QPointer<CSimpleNotifier>> m_notifiers;
  bool m_outPending = false;
  int m_outRefreshes = 0;
};
