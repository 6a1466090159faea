#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "double/http_message.h"

namespace qingsun::fake {

// One request as it arrived, byte for byte: tests read these to check what a client sent.
struct RecordedRequest {
    std::uint64_t sequence = 0;
    std::uint64_t connection = 0;  // which accepted connection carried it, numbered from 1
    std::string site;  // the site that took it ("search", "proxy", ...)
    int port = 0;
    bool tls = false;
    bool resumed = false;  // the connection's TLS handshake resumed an earlier session
    std::string head;  // request line and header lines, each with its "\r\n"; no empty line
    std::string body;  // the first kRecordedBodyLimit bytes
    std::size_t bodyLength = 0;
};

inline constexpr std::size_t kRecordedBodyLimit = std::size_t{1} << 20;

enum class FaultKind {
    Delay,         // wait, then answer as usual
    Status,        // answer with the given status and a short page
    Body,          // answer 200 with the given body
    Reset,         // reset the connection instead of answering
    ResetMidBody,  // send the head and half the body, then reset
    StallMidBody,  // send the head and half the body, then send nothing more
    Stall,         // send nothing at all
    Garbage,       // send bytes that are no HTTP answer, then close
    Alerts,        // answer as usual, an HTML page calling alert() in a loop once its own script ran
};

// A misbehaviour a test asks for on one path (the target without its query).
struct Fault {
    std::string path;
    std::string site;  // empty: on every site
    FaultKind kind = FaultKind::Delay;
    int milliseconds = 0;  // Delay: the wait; the stalls: how long before closing (0: 60 s)
    int status = 500;
    std::string body;
    std::string contentType = "text/plain";
    int times = -1;  // how many requests it applies to; -1 all
    // Only requests whose query carries this name with this value, as sent (escapes and all);
    // no name: any request of the path.
    std::string queryName;
    std::string queryValue;
};

// The requests seen and the faults asked for, shared by every listener's threads.
class TrafficLog {
public:
    // A number for a newly accepted connection, unique across every site of this double.
    std::uint64_t openConnection();
    void record(RecordedRequest request);
    std::vector<RecordedRequest> requests(const std::string& site = {}) const;
    void clearRequests();

    void addFault(Fault fault);
    void clearFaults();
    // The fault for this request, counted as used; empty when none applies.
    std::optional<Fault> takeFault(const std::string& site, const HttpRequest& request);

private:
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t nextConnection_ = 1;
    std::vector<Fault> faults_;
};

}  // namespace qingsun::fake
