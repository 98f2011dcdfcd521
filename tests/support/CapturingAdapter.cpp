#include "tests/support/CapturingAdapter.h"
