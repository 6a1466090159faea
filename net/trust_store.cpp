/*
 * Builds and uses an OpenSSL certificate store. loadTrustStore reads the extra PEM file into owned
 * certificates and wraps them in a TrustStore; nativeStore builds the X509_STORE from the system's
 * default paths plus those certificates on its first call, under call_once so threads racing on
 * the first call build it once. verifiesChain parses a DER chain and verifies it against that
 * store for a host name or address; the destructor frees the store and each extra certificate.
 */
#include "net/trust_store.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace qingsun {

TrustStore::~TrustStore() {
    X509_STORE_free(static_cast<X509_STORE*>(store_));
    for (void* cert : extra_) X509_free(static_cast<X509*>(cert));
}

void* TrustStore::nativeStore() const {
    std::call_once(built_, [this] {
        X509_STORE* store = X509_STORE_new();
        X509_STORE_set_default_paths(store);
        for (void* cert : extra_) X509_STORE_add_cert(store, static_cast<X509*>(cert));
        ERR_clear_error();  // a certificate the system's bundle holds already is not a failure
        // Set inside call_once, so any caller returning from call_once sees the finished store.
        store_ = store;
    });
    return store_;
}

bool TrustStore::verifiesChain(const std::vector<std::string>& derChain, std::string_view host) const {
    // An empty chain or host is refused before OpenSSL is touched.
    if (derChain.empty() || host.empty()) return false;
    using Certificates = std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)>;
    // The stack owns each parsed certificate and frees them all on every return.
    Certificates chain(sk_X509_new_null(), [](STACK_OF(X509)* stack) { sk_X509_pop_free(stack, X509_free); });
    for (const std::string& der : derChain) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
        // One certificate that does not parse refuses the whole chain.
        X509* cert = d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
        if (!cert) {
            ERR_clear_error();
            return false;
        }
        sk_X509_push(chain.get(), cert);
    }
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    auto* store = static_cast<X509_STORE*>(nativeStore());
    // The first entry is taken as the server's own certificate, and the whole stack is offered as
    // untrusted intermediates.
    if (!context || !X509_STORE_CTX_init(context.get(), store, sk_X509_value(chain.get(), 0), chain.get())) {
        ERR_clear_error();
        return false;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    const std::string name(host);
    // An address is matched against the certificate's IP entries, a name against its DNS ones.
    if (!X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str())) {
        ERR_clear_error();
        X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size());
    }
    // Only a return of 1 counts as trusted; 0 and negative results both give false.
    const bool trusted = X509_verify_cert(context.get()) == 1;
    ERR_clear_error();
    return trusted;
}

TrustStoreLoad loadTrustStore(const std::string& extraCaFile) {
    TrustStoreLoad load;
    std::vector<void*> extra;
    if (!extraCaFile.empty()) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(extraCaFile.c_str(), "r"), BIO_free);
        if (bio) {
            while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) extra.push_back(cert);
        }
        ERR_clear_error();  // the read loop ends on a "no start line" error by design
        if (!bio)
            load.error = "cannot read the CA file " + extraCaFile;
        else if (extra.empty())
            load.error = "no certificate in the CA file " + extraCaFile;
    }
    // The constructor is private, so the store is made with new here; it is set even when error
    // is, holding the system's CAs alone.
    load.store = std::shared_ptr<const TrustStore>(new TrustStore(std::move(extra)));
    return load;
}

}  // namespace qingsun
