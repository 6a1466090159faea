#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

class TrustStore;

struct TrustStoreLoad {
    std::shared_ptr<const TrustStore> store;  // always set: the system's CAs at least
    std::string error;                        // why the extra CA file could not be used
};

// The system's CAs plus every certificate in extraCaFile (PEM; none when the name is empty).
// The extra file is read at once, so that a bad one is reported at start; the system's bundle
// is read by the first handshake that needs it.
TrustStoreLoad loadTrustStore(const std::string& extraCaFile);

// The certificate authorities a verifying request trusts: the system's store plus, optionally,
// one extra CA file (the sandbox's own authority). Built once, then shared read-only by every
// request on any thread, so that a request does not parse the system bundle again.
class TrustStore {
public:
    ~TrustStore();
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;

    // The OpenSSL X509_STORE*, kept opaque so that callers need no OpenSSL headers. The first
    // call, from any thread, reads the system's bundle: that takes tens of milliseconds, which
    // a start that makes no HTTPS request at once should not wait for.
    void* nativeStore() const;

    // Whether a server's chain (DER, its own certificate first) leads to one of these authorities,
    // is valid now and names `host` (a DNS name or an IP address, without a port): what a
    // verifying request would accept, for a client that checks certificates itself.
    bool verifiesChain(const std::vector<std::string>& derChain, std::string_view host) const;

private:
    friend TrustStoreLoad loadTrustStore(const std::string& extraCaFile);
    explicit TrustStore(std::vector<void*> extra) : extra_(std::move(extra)) {}

    std::vector<void*> extra_;  // X509*, owned
    mutable std::once_flag built_;
    mutable void* store_ = nullptr;
};

}  // namespace qingsun
