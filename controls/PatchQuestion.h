#pragma once
// The Yes/No questions of the patch controls ("Change Patch?" and the
// conflict questions): a modal question box titled with the server's
// component name, No the default and escape button, shown through the
// shell's message box (which tests replace to answer it). The server's
// open-dialog counter is raised while it is open.
#include <QString>

class QWidget;
class TMemAPIBasic;

namespace NS_PatchQuestion {

// System preference 6: ask "Change Patch?" before a patch edit.
bool patchConfirmation(const TMemAPIBasic* server);
// True for Yes. The counter is lowered again whatever happens meanwhile.
bool ask(TMemAPIBasic* server, QWidget* parent, const QString& text);

}  // namespace NS_PatchQuestion
