/*
 * Assembles the editor's parameter server and ties it to its shell. editorServices completes the
 * service record, makeEditorServer builds the server from it and hands it to the shell, and
 * makeEditorServerWithShell adds a shell of its own.
 */
#include "shell/EditorServer.h"

#include "documents/SessionDocument.h"
#include "protocol/SysExProtocol.h"
#include "server/MemAPI.h"
#include "shell/EditorShell.h"

CoreServices editorServices(TEditorShell& shell, IShellDialogs* dialogs, CoreServices lower) {
  // The shell fills its roles first; the three assignments below then have the last word.
  shell.fillServices(lower);
  lower.dialogs = dialogs;
  lower.protocol = &TConsoleProtocol::create;
  lower.documents = &TSessionDocument::create;
  return lower;
}

TMemAPI* makeEditorServer(TEditorShell& shell, IMIDIPortAccessor* accessor, IShellDialogs* dialogs,
                          const CoreServices& lower, const ServerConstructor& construct) {
  TMemAPI* server = MemAPIBasicInstance(accessor, editorServices(shell, dialogs, lower), construct);
  shell.setServer(server);
  return server;
}

TMemAPI* makeEditorServerWithShell(IEditorWindows* windows, IMIDIPortAccessor* accessor,
                                   IShellDialogs* dialogs, const CoreServices& lower) {
  auto* shell = new TEditorShell(windows);
  TMemAPI* server = makeEditorServer(*shell, accessor, dialogs, lower);
  // Without a server there is no parent to delete the shell.
  if (server)
    shell->setParent(server);
  else
    delete shell;
  return server;
}
