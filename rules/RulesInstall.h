#pragma once
// The rules layer's process-wide hooks into the memory model, installed by
// one call (repeated calls do nothing): the link rules' model seams (channel
// library fader-group reset, automix channel-on rule, surround monitor THX
// limit) and the effect type validity check. The element procs themselves
// go in per memory root (mem_InstallLinkRules).
void rules_InstallModelHooks();
