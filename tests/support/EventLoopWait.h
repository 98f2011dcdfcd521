#pragma once
// Runs the calling thread's event loop until a condition holds or time runs out.
#include <functional>

// True as soon as pred() holds; false after ms milliseconds without it.
// Posted events are delivered between tries, so marshalled callbacks and
// observer events reach their targets while the test waits.
bool waitFor(const std::function<bool()>& pred, int ms = 3000);
