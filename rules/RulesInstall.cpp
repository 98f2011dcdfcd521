/*
 * Runs the link and effect hook installers once, even when threads call it together.
 */
#include "rules/RulesInstall.h"

#include <mutex>

#include "rules/fx/EffectRules.h"
#include "rules/link/LinkRules.h"

void rules_InstallModelHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    mem_InstallLinkRuleSeams();
    fx_InstallValidityCheck();
  });
}
