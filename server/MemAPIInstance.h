#pragma once
// The one way a parameter server is made: the application, every test
// fixture, the gallery and the benchmarks call MemAPIBasicInstance, so each
// of them starts from the state a user's editor starts from.
#include <functional>

#include "server/CoreServices.h"

class IMIDIPortAccessor;
class TMemAPI;

// Constructs the server: a TMemAPI, or what a caller derives from it (a test
// that overrides a virtual), over the accessor and services given.
using ServerConstructor = std::function<TMemAPI*(IMIDIPortAccessor*, const CoreServices&)>;

// Makes the parameter server over an accessor with the roles and parts of
// services, then gives it the start state: the sampling frequency set
// locally to 48 kHz (nothing sent), the session not modified. construct
// null: a TMemAPI. The caller owns the result.
TMemAPI* MemAPIBasicInstance(IMIDIPortAccessor* accessor, const CoreServices& services,
                             const ServerConstructor& construct = nullptr);
