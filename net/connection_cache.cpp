/*
 * Keeps idle curl multi handles keyed by scheme, host, port and verification mode, so later
 * requests to the same place can reuse their connections. A curl share object, guarded by one
 * mutex per kind of data, lets handles share DNS and TLS session caches. take and keep both remove
 * expired entries under mutex_ and close them after releasing it. A background thread wakes on
 * each keep, or at the oldest entry's deadline, to close expired handles even when no request
 * comes. idle_ stays ordered oldest first, which the expiry and overflow steps rely on.
 */
#include "net/connection_cache.h"

#include <algorithm>

#include "net/request_url.h"

namespace qingsun {

ConnectionCache::ConnectionCache(std::size_t maxIdle, std::chrono::milliseconds idleLimit)
    : maxIdle_(maxIdle), idleLimit_(idleLimit), share_(curl_share_init()) {
    if (share_) {
        // curl calls these around every use of shared data; the user-data pointer lets the static
        // callbacks reach this object's shareLocks_.
        curl_share_setopt(share_.get(), CURLSHOPT_LOCKFUNC, lockShare);
        curl_share_setopt(share_.get(), CURLSHOPT_UNLOCKFUNC, unlockShare);
        curl_share_setopt(share_.get(), CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    // Started last, after the share is set up; the jthread's stop token ends closeIdle when the
    // member is destroyed.
    closer_ = std::jthread([this](std::stop_token stop) { closeIdle(stop); });
}

// The members go in reverse order: the closer is joined, then the connections close, then the
// share they took sessions from.
ConnectionCache::~ConnectionCache() = default;

std::string ConnectionCache::placeOf(std::string_view url, bool verifyCertificates) {
    // Lower-casing the host makes places that differ only in letter case equal.
    const std::optional<RequestUrl> parts = parseRequestUrl(url, {.lowerCaseHost = true});
    if (!parts) return {};
    return (parts->secure ? "https://" : "http://") + parts->host + ":" + std::to_string(parts->port) +
           (verifyCertificates ? "" : " unverified");
}

MultiHandle ConnectionCache::take(const std::string& place) {
    MultiHandle found;
    std::vector<Idle> expired;
    {
        std::lock_guard lock(mutex_);
        expired = takeExpired(Clock::now());
        // The most recently kept first: its connection is the least likely to have been closed.
        const auto match = std::find_if(idle_.rbegin(), idle_.rend(), [&](const Idle& idle) { return idle.place == place; });
        if (match != idle_.rend()) {
            found = std::move(match->multi);
            // std::next(match).base() turns the reverse iterator into the forward iterator of the
            // same element.
            idle_.erase(std::next(match).base());
        }
    }
    if (found) return found;
    // Created outside the lock; a failed init yields an empty handle, which callers must test.
    MultiHandle multi(curl_multi_init());
    // One idle connection per handle: after a redirect to another host only the last is kept.
    if (multi) curl_multi_setopt(multi.get(), CURLMOPT_MAXCONNECTS, 1L);
    return multi;
}

void ConnectionCache::keep(const std::string& place, MultiHandle multi) {
    std::vector<Idle> dropped;  // closed outside the lock: closing may write to the network
    {
        std::lock_guard lock(mutex_);
        dropped = takeExpired(Clock::now());
        idle_.push_back({place, std::move(multi), Clock::now()});
        // The oldest entries are dropped first once more than maxIdle_ are kept; with maxIdle_ 0
        // the new handle is dropped at once.
        while (idle_.size() > maxIdle_) {
            dropped.push_back(std::move(idle_.front()));
            idle_.erase(idle_.begin());
        }
        // The counter lets the closer tell a real change from a spurious wakeup.
        ++changes_;
    }
    changed_.notify_all();
}

std::vector<ConnectionCache::Idle> ConnectionCache::takeExpired(Clock::time_point now) {
    std::vector<Idle> expired;
    // Entries are appended in time order, so expiry can stop at the first entry that is still
    // young.
    while (!idle_.empty() && now - idle_.front().since >= idleLimit_) {
        expired.push_back(std::move(idle_.front()));
        idle_.erase(idle_.begin());
    }
    return expired;
}

void ConnectionCache::closeIdle(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        const std::uint64_t seen = changes_;
        const auto changed = [&] { return changes_ != seen; };
        // With nothing idle it waits only for a change or a stop; otherwise it waits until the
        // oldest entry's deadline.
        if (idle_.empty())
            changed_.wait(lock, stop, changed);
        else
            changed_.wait_until(lock, stop, idle_.front().since + idleLimit_, changed);
        std::vector<Idle> expired = takeExpired(Clock::now());
        // Handles are destroyed with the lock released, because closing may write to the network
        // and would otherwise hold up take and keep.
        lock.unlock();
        expired.clear();
        lock.lock();
    }
}

void ConnectionCache::lockShare(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    // Each curl_lock_data value indexes its own mutex, so DNS and TLS session access lock
    // independently.
    static_cast<ConnectionCache*>(self)->shareLocks_.at(static_cast<std::size_t>(data)).lock();
}

void ConnectionCache::unlockShare(CURL*, curl_lock_data data, void* self) {
    static_cast<ConnectionCache*>(self)->shareLocks_.at(static_cast<std::size_t>(data)).unlock();
}

}  // namespace qingsun
