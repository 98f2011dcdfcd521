#include "windows/library/LibraryFactories.h"

#include "shell/windows/EditorWindowFactory.h"
#include "windows/library/Library.h"

void registerLibraryWindows(TEditorWindowFactories& factories) {
  // The Library window adds its registration lines below.
  (void)factories;
  // The one Library window of identifiers 1-10: bound once, then put on the
  // tab the opening identifier names.
  TEditorWindowEntry library = NS_EditorWindowEntry::of<LibraryHelper>();
  library.windowClass = &Library::staticMetaObject;
  library.postInitialize = [](QWidget* w, TMemAPIBasic& server) {
    static_cast<Library*>(w)->postInitialize(server);
  };
  library.changeTab = [](QWidget* w, int tab) { static_cast<Library*>(w)->changeTab(tab); };
  factories.registerLibrary(library);
}
