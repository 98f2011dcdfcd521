/*
 * Fills the window manager's factory table with the mixer windows. Each entry pairs a window
 * class's meta-object with a function that creates the window under a given parent, and adds
 * further callbacks where that window needs them. The mixer layer entry carries the layer and
 * slave callbacks, the surround entry a postInitialize callback.
 */
#include "windows/mixer/MixerFactories.h"

#include "shell/WindowSeam.h"
#include "shell/windows/EditorWindowFactory.h"
#include "windows/mixer/MainMixerLayerWindow.h"
#include "windows/mixer/MeterWindowHelper.h"
#include "windows/mixer/StereoTool.h"
#include "windows/mixer/SurroundEditor.h"

namespace {

// The cast gives null for a null widget or another class; the callbacks below then do nothing, or
// answer false or layer -1.
MainMixerLayerWindow* mixer(QWidget* w) { return qobject_cast<MainMixerLayerWindow*>(w); }

TEditorWindowEntry mixerLayerEntry() {
  TEditorWindowEntry e;
  e.windowClass = &MainMixerLayerWindow::staticMetaObject;
  e.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
    return new MainMixerLayerWindow(parent, nullptr, flags);
  };
  e.setSlave = [](QWidget* w, bool slave) {
    if (MainMixerLayerWindow* m = mixer(w)) m->setSlaveWindow(slave);
  };
  e.isSlave = [](QWidget* w) {
    MainMixerLayerWindow* m = mixer(w);
    return m && m->isSlaveWindow();
  };
  e.layer = [](QWidget* w) {
    MainMixerLayerWindow* m = mixer(w);
    return m ? m->layer() : -1;
  };
  e.setLayer = [](QWidget* w, int layer) {
    if (MainMixerLayerWindow* m = mixer(w)) m->setLayer(layer);
  };
  return e;
}

TEditorWindowEntry masterEntry() {
  TEditorWindowEntry e;
  e.windowClass = &StereoTool::staticMetaObject;
  // The master section window is built with its parent alone.
  e.create = [](QWidget* parent, Qt::WindowFlags) -> QWidget* { return new StereoTool(parent); };
  return e;
}

TEditorWindowEntry meterEntry() {
  TEditorWindowEntry e;
  // The entry names the base class, while create builds the derived MeterWindowHelper, which adds
  // the saved tab. A created window therefore matches this class by inheritance, not by comparing
  // meta-objects for equality.
  e.windowClass = &VireoMeterWindow::staticMetaObject;
  e.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
    return new MeterWindowHelper(parent, nullptr, flags);
  };
  return e;
}

TEditorWindowEntry surroundEntry() {
  TEditorWindowEntry e;
  e.windowClass = &SurroundEditor::staticMetaObject;
  e.create = [](QWidget* parent, Qt::WindowFlags flags) -> QWidget* {
    return new SurroundEditor(parent, nullptr, flags);
  };
  // The other three windows implement IPostInitialize themselves; here the entry supplies the
  // call, and a widget of another class is left untouched.
  e.postInitialize = [](QWidget* w, TMemAPIBasic& server) {
    if (auto* editor = qobject_cast<SurroundEditor*>(w)) editor->postInitialize(server);
  };
  return e;
}

}  // namespace

void registerMixerWindows(TEditorWindowFactories& factories) {
  factories.registerEditor(eEditorMixerLayer, mixerLayerEntry());
  // The start-up preload: a strip that is never typed or bound.
  factories.channelStrip = [](const char* name) -> QWidget* {
    return new ChannelStrip(nullptr, name, Qt::WindowFlags());
  };
  factories.registerEditor(eEditorMaster, masterEntry());
  factories.registerEditor(eEditorMeter, meterEntry());
  factories.registerEditor(eEditorSurround, surroundEntry());
}
