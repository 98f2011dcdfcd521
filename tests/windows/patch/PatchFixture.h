#pragma once
// The fixture of the patch editor tests: a shown main window whose document
// area is the real window manager's, the real parameter server with the real
// shell as its window and state roles, a capturing MIDI transport, the patch
// editor registered, a stand-in Library window that records the tabs it is
// asked for, and message boxes answered from a queue and recorded.
#include <QList>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "shell/EditorShell.h"
#include "shell/windows/WindowManager.h"
#include "tests/support/EditorWindowFixture.h"
#include "windows/patch/PatchMatrix.h"
#include "windows/patch/VireoPatchEffect.h"

// Stands in for the Library window: records every tab it is switched to.
class StandInLibrary : public QWidget {
  Q_OBJECT
 public:
  StandInLibrary(QWidget* parent, const char*, Qt::WindowFlags flags) : QWidget(parent, flags) {
    resize(200, 100);
  }
  void changeTab(int tab) { tabs() << tab; }
  static QList<int>& tabs() {
    static QList<int> t;
    return t;
  }
};

struct PatchFixture : EditorWindowFixture {
  PatchFixture();
  ~PatchFixture();
  // Opens (or raises) the patch editor through the shell's opener.
  PatchMatrixHelper* open();
  VireoPatchEffect* page() { return open()->effectPage(); }
  // The window focused within the editor (also while it is not active).
  static QWidget* focusOf(QWidget* window) { return window->focusWidget(); }
  // The position of a value in a popup's present list.
  static int positionOf(CPopup* popup, int value);

  TWindowManager manager;
  std::unique_ptr<TEditorShell> shell;
  // Questions asked (their texts) and the answers given, first to last;
  // with no answer queued a question is answered No.
  QStringList questions;
  QList<QMessageBox::StandardButton> answers;
};

// Elements the tests address.
enum : int {
  kPairMode = 4,
  kEffect = 87,
  kEffectType = 49,
  kEffectUtility = 53,
  kChannelInput = 105,
  kChannelInsertInput = 106,
  kEffectInput = 107,
  kSlotOutput = 109,
  kBusInsertInput = 111
};
