#pragma once
// The fixture of the Selected Channel window tests: a shown main window whose
// document area is a recording window manager's (it records the Library
// openers instead of opening a window that is not built), the real parameter
// server with the console protocol and the session document, a capturing
// MIDI transport, dialogs that record their messages, and the channel
// windows registered.
#include <QList>
#include <QPair>

#include "shell/windows/WindowManager.h"
#include "tests/support/EditorWindowFixture.h"

class SelectedChannel;
class TUndoStore;

class RecordingWindowManager : public TWindowManager {
 public:
  QWidget* editor_library_helper(int id, int value) override {
    libraryCalls << qMakePair(id, value);
    return nullptr;
  }
  QList<QPair<int, int>> libraryCalls;
};

class RecordingMessages : public IShellDialogs {
 public:
  void message(QWidget*, int box, const QString& caption, const QString& text) override {
    boxes << box;
    captions << caption;
    texts << text;
  }
  int question(QWidget*, const QString&, const QString& text, bool) override {
    questions << text;
    return kAnswerYes;
  }
  QList<int> boxes;
  QStringList captions, texts, questions;
};

// An element and parameter found by name.
struct Param {
  int element = -1;
  int param = -1;
};

struct ChannelFixture : EditorWindowFixture {
  ChannelFixture();
  ~ChannelFixture();
  // Writes a value as the console reports it (not sent back).
  void consoleWrite(const Param& p, int channel, int value) {
    EditorWindowFixture::consoleWrite(p.element, p.param, channel, value);
  }
  // Writes a value locally, as a window would, without sending it.
  void write(const Param& p, int channel, int value);
  int model(const Param& p, int channel) const {
    return EditorWindowFixture::model(p.element, p.param, channel);
  }
  Param param(const char* element, const char* parameter) const;
  TUndoStore* undo() const;

  // The main view with the console's channel selected first; a pinned view.
  SelectedChannel* openMain(int channel);
  SelectedChannel* openPinned(int channel);

  RecordingWindowManager manager;
  RecordingMessages dialogs;
};
