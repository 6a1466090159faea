#pragma once

#include <functional>

namespace qingsun {

// The hook the request routines call while they wait for the network: on the user-interface
// thread it runs paint and timer events but leaves user input queued until the handler
// returns; on any other thread it does nothing.
std::function<void()> paintWhileWaiting();

}  // namespace qingsun
