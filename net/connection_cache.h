#pragma once

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qingsun {

struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;

// What the request routines keep between requests, as a browser does: idle connections, TLS
// sessions and DNS answers. Safe for requests on several threads at once.
//
// curl's own shared connection cache is not safe across threads in this curl (a known bug), so
// connections are kept in multi handles instead: a multi handle holds at most one idle
// connection, and a request borrows one whole for its exchange, so no two threads ever touch
// it together. Sessions and DNS answers live in a share handle with a lock per kind of data.
class ConnectionCache {
public:
    explicit ConnectionCache(std::size_t maxIdle = 8, std::chrono::milliseconds idleLimit = std::chrono::minutes(1));
    ~ConnectionCache();
    ConnectionCache(const ConnectionCache&) = delete;
    ConnectionCache& operator=(const ConnectionCache&) = delete;

    // The place a connection serves, for take() and keep(): scheme, host, port and whether
    // certificates are checked. Empty for an address the routines could not connect to.
    static std::string placeOf(std::string_view url, bool verifyCertificates);

    // A multi handle for a request to `place`: the one most recently kept for it while its
    // connection is fresh, else a new one. Null only when curl cannot make one.
    MultiHandle take(const std::string& place);
    // Keeps a multi handle whose last transfer ended cleanly, with its connection, for the next
    // request to `place`. The oldest idle one is closed when more than maxIdle would be kept.
    void keep(const std::string& place, MultiHandle multi);

    // Handed to every easy handle of a request that may reuse what is kept.
    CURLSH* share() const { return share_.get(); }

private:
    using Clock = std::chrono::steady_clock;
    struct ShareCleanup {
        void operator()(CURLSH* share) const { curl_share_cleanup(share); }
    };
    struct Idle {
        std::string place;
        MultiHandle multi;
        Clock::time_point since;
    };

    static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void unlockShare(CURL*, curl_lock_data data, void* self);
    // Closes connections idle past the limit without waiting for the next request.
    void closeIdle(std::stop_token stop);
    std::vector<Idle> takeExpired(Clock::time_point now);

    const std::size_t maxIdle_;
    const std::chrono::milliseconds idleLimit_;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks_;
    std::unique_ptr<CURLSH, ShareCleanup> share_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::uint64_t changes_ = 0;
    std::vector<Idle> idle_;  // oldest first
    std::jthread closer_;     // last: stopped and joined before the handles go
};

}  // namespace qingsun
