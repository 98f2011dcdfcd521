#pragma once
// The meter window: the console's level meters on five tabbed pages (input
// channels, stereo inputs, master outputs, effect units, stereo bars) with
// the console's meter mode, metering position and peak hold. A change of
// meter mode re-addresses the meters of its page. Built from the designer
// form VireoMeterWindow.ui; the window manager opens it as MeterWindowHelper.
#include <QList>
#include <QWidget>

#include "ui_VireoMeterWindow.h"

class CSimpleNotifier;
class TMemAPIBasic;

class VireoMeterWindow : public QWidget, public Ui::VireoMeterWindow {
  Q_OBJECT
 public:
  VireoMeterWindow(QWidget* parent = nullptr, const char* name = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
  ~VireoMeterWindow() override;

  int currentTab() const { return m_currentTab; }
  const QList<int>& tabPages() const { return m_tabPages; }
  TMemAPIBasic* server() const { return m_server; }
  int lastPairMode() const { return m_lastPairMode; }
  // Every meter of the window, templates and clones.
  QList<CMeter*> meters() const;

 signals:
  void changeTab(int tab);

 public slots:
  virtual void tabChanged(int newTab);
  virtual void postInitialize(TMemAPIBasic& server);
  virtual void pairChannelChange(QWidget* context, unsigned short start, unsigned short end,
                                 bool vertical);
  virtual void handle_pairModeChange(int value, CSimpleNotifier* self);
  virtual void handle_meterModeInputChange(int value);
  virtual void handle_meterModeMasterChange(int value);
  virtual void meterModeChange(QWidget* context, int value);

 protected:
  virtual void init();

 private:
  QList<int> m_tabPages;
  int m_currentTab = -1;
  TMemAPIBasic* m_server = nullptr;
  int m_lastPairMode = 0;
};
