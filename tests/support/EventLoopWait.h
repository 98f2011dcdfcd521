#pragma once
// Runs the calling thread's event loop until a condition holds or time runs out.
#include <functional>

// True as soon as pred() holds; false after ms milliseconds without it.
// Posted events are delivered between tries, so marshalled callbacks and
// observer events reach their targets while the test waits. The bound only
// ends a wait for something that never comes: it is generous, so that a
// loaded machine never fails a test that would pass.
bool waitFor(const std::function<bool()>& pred, int ms = 60000);
