#pragma once

#include <openssl/ssl.h>

#include <string>
#include <string_view>

namespace qingsun::fake {

// One accepted or opened TCP connection, with TLS on top when a context is given. Owns the
// socket; closing is graceful unless resetAbruptly() was called.
class Connection {
public:
    Connection(int socket, SSL_CTX* tls);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool handshake();  // the server side of TLS; true at once without TLS
    long read(char* buffer, std::size_t size);  // bytes read, 0 at the end, below 0 on error
    bool writeAll(std::string_view bytes);
    // Reads until the peer closes or the time is up (the stall faults hold a client this way).
    void waitForPeerClose(int milliseconds);
    // Closes with a TCP reset instead of an orderly end.
    void resetAbruptly();

    int socket() const { return socket_; }
    bool tls() const { return ssl_ != nullptr; }
    // The TLS handshake took up an earlier session instead of a full exchange of keys.
    bool resumed() const;

private:
    int socket_;
    SSL* ssl_ = nullptr;
    bool reset_ = false;
};

// Makes the socket's close a TCP reset. A reset throws away what the socket has not handed over
// yet, so the bytes written before it are first let through (for at most a while, should the
// peer stop reading).
void resetAfterSent(int socket);

// Connects to host:port on loopback; -1 on failure.
int connectTo(const std::string& host, int port);

}  // namespace qingsun::fake
