/*
 * Builds the window manager and the application that borrows it, then carries them from start-up
 * through the event loop to shutdown. Construction registers the factories before the application
 * receives the manager; preparing the process waits for start(), just ahead of the application's
 * own start-up.
 */
#include "app/EditorComposition.h"

#include <QApplication>

#include "app/EditorApp.h"
#include "binding/RepaintPacer.h"
#include "platform/desktop/DesktopDefaults.h"
#include "resources/Resources.h"
#include "server/Utilities.h"
#include "shell/EditorShell.h"
#include "shell/Fonts.h"
#include "shell/windows/WindowManager.h"
#include "windows/addons/AddonsFactories.h"
#include "windows/channel/ChannelFactories.h"
#include "windows/effects/EffectsFactories.h"
#include "windows/library/LibraryFactories.h"
#include "windows/mixer/MixerFactories.h"
#include "windows/patch/PatchFactories.h"
#include "windows/room/RoomFactories.h"
#include "windows/rotation/RotationFactories.h"

void registerEditorWindowGroups(TEditorWindowFactories& factories) {
  registerMixerWindows(factories);
  registerChannelWindows(factories);
  registerEffectsWindows(factories);
  registerAddonsWindows(factories);
  registerRoomWindows(factories);
  registerRotationWindows(factories);
  registerLibraryWindows(factories);
  registerPatchWindows(factories);
}

void prepareEditorProcess() {
  NS_Resources::initEditorArtwork();
  // TEditorApplication::start() calls registerEditorFonts() before it creates the main window, so
  // the registrar has to be installed by then.
  setEditorFontRegistrar(&NS_Resources::registerEditorFonts);
  NS_Utilities::reservePictureCache();
  NS_Utilities::paceRepaints();
  removeMacosSpecificMenuItems();
}

TComposedEditor::TComposedEditor() : m_windows(std::make_unique<TWindowManager>()) {
  registerEditorWindowGroups(m_windows->factories());
  m_application = std::make_unique<TEditorApplication>(m_windows.get());
  TEditorApplication* application = m_application.get();
  // The callback holds a raw pointer, valid only while m_application lives, and asks for the shell
  // at each call.
  m_windows->setHelpCommand([application] { application->shell()->doHelp(); });
}

TComposedEditor::~TComposedEditor() {
  shutdown();
  // The application (its shell) goes before the window manager it uses.
  m_application.reset();
}

void TComposedEditor::start() {
  prepareEditorProcess();
  m_application->start();
}

void TComposedEditor::shutdown() { m_application->shutdown(); }

int runComposedEditor() {
  TComposedEditor editor;
  editor.start();
  const int result = QApplication::exec();
  // The destructor calls shutdown() again on return; by then the application's m_started is false,
  // so that call does nothing.
  editor.shutdown();
  return result;
}
