#include "controls/PatchQuestion.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "server/MemAPIBasic.h"
#include "shell/MessageBox.h"

namespace NS_PatchQuestion {

bool patchConfirmation(const TMemAPIBasic* server) {
  return server && server->preferences().getProperty(6).toInt() != 0;
}

bool ask(TMemAPIBasic* server, QWidget* parent, const QString& text) {
  struct THold {
    explicit THold(TMemAPIBasic* s) : server(s) {
      if (server) server->raiseWindowCommandHold();
    }
    ~THold() {
      if (server) server->lowerWindowCommandHold();
    }
    TMemAPIBasic* server;
  } hold(server);
  const QString title = server ? server->componentName() : QCoreApplication::applicationName();
  // The keys say "Yes" and "No" as every question of the editor does (the pairing's "Break
  // Pair?" among them), without the style's underlined mnemonics.
  return NS_Shell::messageBox(
             QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::No, QMessageBox::No,
             {{QMessageBox::Yes, QCoreApplication::translate("TMemAPIBasic", "Yes")},
              {QMessageBox::No, QCoreApplication::translate("TMemAPIBasic", "No")}}) ==
         QMessageBox::Yes;
}

}  // namespace NS_PatchQuestion
