#pragma once

#include <atomic>
#include <thread>

namespace qingsun::testing {

// A loopback listener that accepts connections and never answers: a server that hangs.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();

    int port() const { return port_; }
    int accepted() const { return accepted_.load(); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace qingsun::testing
