#pragma once
// The graphic-EQ window: one of the console's 31-band graphic EQ units at a
// time (faders with value texts and band frequencies, response curve, on switch, gain range,
// flat, insert point, library button and the six link buttons), the unit
// chosen by a popup that follows the console's selected unit. Nothing in
// the editor's menus opens it; this console has no graphic EQ units, so on
// its own model the faders and the curve stay hidden.
#include <QWidget>

#include "ui_GEQCurve.h"

class TMemAPIBasic;
class COnOffButton;

class GEQCurve : public QWidget, public Ui::GEQCurve {
  Q_OBJECT
 public:
  // The units the window knows: six link buttons, six popup choices.
  enum { kUnits = 6 };

  GEQCurve(QWidget* parent = nullptr, const char* name = nullptr,
           Qt::WindowFlags flags = Qt::WindowFlags());
  ~GEQCurve() override;

  // The first call binds the window to the selected unit and makes its
  // notifiers; every call asks before a change of the insert point.
  virtual void postInitialize(TMemAPIBasic& server);
  TMemAPIBasic* server() const { return m_server; }
  // Link button k (0-5).
  COnOffButton* linkButton(int k) const;
  // The frequency label above fader n (1-31).
  QLabel* bandLabel(int n) const;

 public slots:
  virtual void changeModule(int unit);
  virtual void init();
  void doLibrary();
  virtual void changeLimitType(int type);
  virtual void showHideGEQLinkButton(int unit);
  virtual void reloadGEQLinkState();
  virtual void lockLinkMyself(int unit);
  virtual void pushUndo();
  virtual void doFlat();

 signals:
  void limitTypeChanged(int type);
  void faderBGChanged(int image);

 private:
  // A band's frequency shows while its fader does.
  void showBandLabels();

  TMemAPIBasic* m_server = nullptr;
};
