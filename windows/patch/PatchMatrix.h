#pragma once
// The patch editor (editor identifier 25): a tab strip over five pages, the
// input, output, insert and direct-out patch matrices and the effect routing
// page. The window hands the console's pair mode to its matrices, runs the
// two auto-setup commands and opens the Library window on the fitting tab
// through the server's openers.
#include <QList>
#include <QPointer>
#include <QWidget>

#include "shell/DocumentAreaWindows.h"
#include "shell/WindowRoles.h"
#include "ui_PatchMatrix.h"

class CPatchMatrix;
class CSimpleNotifier;
class TMemAPIBasic;
class VireoPatchEffect;

class PatchMatrix : public QWidget, public Ui::PatchMatrix, public IPostInitialize {
  Q_OBJECT
 public:
  enum { kMinWidth = 664, kMinHeight = 497, kTabWidth = 114, kPageCount = 5 };

  explicit PatchMatrix(QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
  ~PatchMatrix() override;

  // Binds the window to the server; called again at every re-binding (after
  // a synchronisation), when it replaces the notifiers of the previous one.
  void postInitialize(TMemAPIBasic& server) override;

  TMemAPIBasic* server() const { return m_server; }
  VireoPatchEffect* effectPage() const { return m_effect; }
  // The five matrices, "cPatchMatrix1" to "cPatchMatrix5".
  QList<CPatchMatrix*> matrices() const;
  // The notifiers the window keeps (the two pair-mode notifiers).
  int notifierCount() const;

 public slots:
  virtual void doLibOpen_Effects();
  virtual void doLibOpen_InputPatch();
  virtual void doLibOpen_OutputPatch();
  virtual void handle_pairModeChange(int);
  void autoSetupInput();
  void autoSetupOutput();
  void aboutToShowPage(QWidget* page);
  // The page-shown step for page n, without switching pages.
  void initTabs(int n);
  void baseFrameResized();

 protected:
  bool event(QEvent* e) override;

 private:
  // Auto setup of the input (false) or output (true) patch.
  void autoSetup(bool output);
  // Puts the INSERT page's captions on the baseline of the box texts beside them.
  void placeInsertCaptions();

  TMemAPIBasic* m_server = nullptr;
  VireoPatchEffect* m_effect = nullptr;
  QList<QPointer<CSimpleNotifier>> m_notifiers;
};

// The patch editor as the window manager builds it: keeps the current tab
// in the saved window layout.
class PatchMatrixHelper : public PatchMatrix, public IPersistPrivateData {
  Q_OBJECT
 public:
  explicit PatchMatrixHelper(QWidget* parent = nullptr, const char* name = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags())
      : PatchMatrix(parent, name, flags) {}

  // The tab strip's current tab as an int.
  void ppd_save(QVariant& value) override;
  // Selects the saved tab; a value that is no tab changes nothing.
  void ppd_load(const QVariant& value) override;
};
