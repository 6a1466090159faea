/*
 * Holds the recorded requests and the pending faults behind one mutex, so every connection thread
 * can number connections, append requests and claim faults.
 */
#include "double/traffic_log.h"

namespace qingsun::fake {

namespace {
// A long-running sandbox must not grow without end; tests clear the log long before this.
constexpr std::size_t kKeptRequests = 20000;
}

std::uint64_t TrafficLog::openConnection() {
    std::lock_guard lock(mutex_);
    return nextConnection_++;
}

void TrafficLog::record(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    // Sequence numbers are handed out under the lock, so they rise in log order; at 20000 kept
    // requests the oldest 10000 are dropped, and numbering carries on.
    request.sequence = nextSequence_++;
    if (requests_.size() >= kKeptRequests) requests_.erase(requests_.begin(), requests_.begin() + kKeptRequests / 2);
    requests_.push_back(std::move(request));
}

std::vector<RecordedRequest> TrafficLog::requests(const std::string& site) const {
    std::lock_guard lock(mutex_);
    if (site.empty()) return requests_;
    std::vector<RecordedRequest> selected;
    for (const RecordedRequest& request : requests_)
        if (request.site == site) selected.push_back(request);
    return selected;
}

void TrafficLog::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void TrafficLog::addFault(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void TrafficLog::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> TrafficLog::takeFault(const std::string& site, const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        // Faults are tried in the order added and the first match wins; an empty site matches
        // every site.
        if (it->path != request.path || (!it->site.empty() && it->site != site)) continue;
        if (!it->queryName.empty() && request.rawQueryValue(it->queryName) != it->queryValue) continue;
        Fault fault = *it;
        // The caller gets the fault as it was before counting down; a times of 0 or less is never
        // counted down, so that fault applies to every request.
        if (it->times > 0 && --it->times == 0) faults_.erase(it);
        return fault;
    }
    return std::nullopt;
}

}  // namespace qingsun::fake
