#include "tests/support/silent_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace qingsun::testing {

SilentServer::SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on loopback");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
        std::vector<int> held;
        while (!done_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0) {
                int connection = ::accept(listener_, nullptr, nullptr);
                if (connection >= 0) {
                    held.push_back(connection);
                    ++accepted_;
                }
            }
        }
        for (int connection : held) ::close(connection);
    });
}

SilentServer::~SilentServer() {
    done_ = true;
    thread_.join();
    ::close(listener_);
}

}  // namespace qingsun::testing
