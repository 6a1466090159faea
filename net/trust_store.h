#pragma once

#include <memory>
#include <string>

namespace qingsun {

class TrustStore;

struct TrustStoreLoad {
    std::shared_ptr<const TrustStore> store;  // always set: the system's CAs at least
    std::string error;                        // why the extra CA file could not be used
};

// The system's CAs plus every certificate in extraCaFile (PEM; none when the name is empty).
TrustStoreLoad loadTrustStore(const std::string& extraCaFile);

// The certificate authorities a verifying request trusts: the system's store plus, optionally,
// one extra CA file (the sandbox's own authority). Loaded once, then shared read-only by every
// request on any thread, so that a request does not parse the system bundle again.
class TrustStore {
public:
    ~TrustStore();
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;

    // The OpenSSL X509_STORE*, kept opaque so that callers need no OpenSSL headers.
    void* nativeStore() const { return store_; }

private:
    friend TrustStoreLoad loadTrustStore(const std::string& extraCaFile);
    explicit TrustStore(void* store) : store_(store) {}
    void* store_;
};

}  // namespace qingsun
