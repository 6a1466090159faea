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
        store_ = store;
    });
    return store_;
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
    load.store = std::shared_ptr<const TrustStore>(new TrustStore(std::move(extra)));
    return load;
}

}  // namespace qingsun
