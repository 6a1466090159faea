#include "net/trust_store.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>

namespace qingsun {

TrustStore::~TrustStore() { X509_STORE_free(static_cast<X509_STORE*>(store_)); }

TrustStoreLoad loadTrustStore(const std::string& extraCaFile) {
    TrustStoreLoad load;
    X509_STORE* store = X509_STORE_new();
    X509_STORE_set_default_paths(store);
    if (!extraCaFile.empty()) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(extraCaFile.c_str(), "r"), BIO_free);
        int added = 0;
        if (bio) {
            while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
                if (X509_STORE_add_cert(store, cert) == 1) ++added;
                X509_free(cert);
            }
        }
        ERR_clear_error();  // the read loop ends on a "no start line" error by design
        if (!bio)
            load.error = "cannot read the CA file " + extraCaFile;
        else if (added == 0)
            load.error = "no certificate in the CA file " + extraCaFile;
    }
    load.store = std::shared_ptr<const TrustStore>(new TrustStore(store));
    return load;
}

}  // namespace qingsun
