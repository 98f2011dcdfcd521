#pragma once
// The widget-test fixture moved to tests/support, where every widget suite reaches it.
#include "tests/support/ControlsTestSupport.h"
