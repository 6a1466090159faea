#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace qingsun::fake {

// A listening socket on one loopback address whose connections are each handed to their own
// thread. Port 0 lets the system pick a free port.
class TcpListener {
public:
    using OnConnection = std::function<void(int socket, std::string peer)>;

    static std::unique_ptr<TcpListener> open(const std::string& address, int port, std::string& error);
    ~TcpListener();

    int port() const { return port_; }
    const std::string& address() const { return address_; }
    // Starts accepting on a thread of its own; runs until the process ends. With a latency,
    // every connection reaches onConnection through a relay that delays each chunk either way by
    // half of it, so that a round trip takes the whole latency.
    void serve(OnConnection onConnection, std::chrono::milliseconds latency = {});

private:
    TcpListener(int socket, std::string address, int port) : socket_(socket), address_(std::move(address)), port_(port) {}
    int socket_;
    std::string address_;
    int port_;
};

}  // namespace qingsun::fake
