#pragma once
// The composition the tests and benchmarks use: the record of the shell's
// roles given (none: headless) with the console protocol and the session
// document as the server's parts above it, as the application wires them.
#include "server/CoreServices.h"

CoreServices withCoreParts(CoreServices services = CoreServices());
