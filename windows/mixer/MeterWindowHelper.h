#pragma once
// The meter window as the window manager opens it: it keeps the shown tab in
// the saved layout.
#include "shell/DocumentAreaWindows.h"
#include "shell/WindowRoles.h"
#include "windows/mixer/VireoMeterWindow.h"

class MeterWindowHelper : public VireoMeterWindow,
                          public IPersistPrivateData,
                          public IPostInitialize {
  Q_OBJECT
 public:
  MeterWindowHelper(QWidget* parent = nullptr, const char* name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags())
      : VireoMeterWindow(parent, name, flags) {}

  void postInitialize(TMemAPIBasic& server) override { VireoMeterWindow::postInitialize(server); }
  // The current tab as an int (-1 before any tab was chosen).
  void ppd_save(QVariant& value) override { value = QVariant(currentTab()); }
  // Any value: tabChanged ignores what is not a tab (non-numbers read as 0).
  void ppd_load(const QVariant& value) override { tabChanged(value.toInt()); }
};
