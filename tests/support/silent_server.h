#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace qingsun::testing {

// A loopback listener that accepts connections and never answers: a server that hangs. In
// trickle mode it answers at once with a head that promises a large body and then sends that
// body one byte every `trickleInterval`, so the line is never silent but the answer never ends.
class SilentServer {
public:
    enum class Mode { Silent, Trickle };

    explicit SilentServer(Mode mode = Mode::Silent, std::chrono::milliseconds trickleInterval = std::chrono::seconds(1));
    ~SilentServer();

    int port() const { return port_; }
    int accepted() const { return accepted_.load(); }
    // Body bytes sent so far in trickle mode, over all connections.
    int trickled() const { return trickled_.load(); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<int> trickled_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace qingsun::testing
