#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qingsun {

class ConnectionCache;
class TrustStore;

// What the request routines take from the program around them rather than from their caller's
// arguments. One environment lives as long as the program's context and may be shared by all
// threads; only whileWaiting is tied to the thread that installed it.
struct RequestEnvironment {
    // Called every few milliseconds (about 15) while a transfer is waiting on the network. The
    // front end installs it for requests made on the user-interface thread so that the window
    // keeps painting; it must not run user input handlers.
    std::function<void()> whileWaiting;

    // Asked between those waits; true ends the transfer at once, reported like a time-out with
    // whatever had arrived. A request that must not outlast the user's patience sets it (the
    // start-up check, which a server that never answers would otherwise hold forever).
    std::function<bool()> cancelled;

    // Certificate authorities for the routines that check certificates: the system's, plus an
    // extra one from the configuration. Null means the system's alone, loaded per request.
    std::shared_ptr<const TrustStore> trust;

    // "host:port" texts whose certificates fetchUrlObject leaves unchecked, for a service known
    // to answer with one of its own making. Every other host is checked.
    std::vector<std::string> lenientHosts;

    // Connections, TLS sessions and DNS answers kept between requests. Null means every request
    // connects afresh.
    std::shared_ptr<ConnectionCache> connections;
};

}  // namespace qingsun
