/*
 * Gives the start-up call an empty body, so it always succeeds.
 */
#include "platform/desktop/DesktopDefaults.h"

void removeMacosSpecificMenuItems() {}
