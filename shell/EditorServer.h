#pragma once
// The editor's parameter server as the application makes it, for the
// application and for everything that shows its windows (test fixtures, the
// gallery, the benchmarks): the shell fills the window, state and events
// roles, the console protocol and the session document are the server's
// parts, and the server starts in the state MemAPIBasicInstance gives it.
#include "server/MemAPIInstance.h"

class IEditorWindows;
class IMIDIPortAccessor;
class IShellDialogs;
class TEditorShell;
class TMemAPI;

// The record the application gives the server: the shell's roles, dialogs
// as the dialogs role (null: questions answered as when headless), the
// console protocol and the session document; the layers below as lower
// names them (null members: the defaults).
CoreServices editorServices(TEditorShell& shell, IShellDialogs* dialogs,
                            CoreServices lower = CoreServices());

// Makes the server on editorServices through MemAPIBasicInstance and gives it
// to the shell (and so to its window manager). The caller owns the server
// and deletes it before the shell.
TMemAPI* makeEditorServer(TEditorShell& shell, IMIDIPortAccessor* accessor, IShellDialogs* dialogs,
                          const CoreServices& lower = CoreServices(),
                          const ServerConstructor& construct = nullptr);

// makeEditorServer on a shell of the server's own, over windows (null: a
// window manager that builds nothing): the shell is the server's child, so it
// goes with the server, after the server's teardown. For callers that own the
// server alone (benchmarks).
TMemAPI* makeEditorServerWithShell(IEditorWindows* windows, IMIDIPortAccessor* accessor,
                                   IShellDialogs* dialogs,
                                   const CoreServices& lower = CoreServices());
