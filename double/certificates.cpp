/*
 * Builds the double's TLS material: an authority key and certificate kept in a state folder
 * between runs, and four server certificates signed fresh at each start, each wrapped in its own
 * OpenSSL server context. makeServerContexts first calls loadOrCreateAuthority, then makes one
 * P-256 key that all four server certificates share, signs them through makeCertificate, and turns
 * each into a context with serverContext. Creating the authority writes a draft under a
 * per-process name and hard-links it into place, so doubles starting at once end up reading the
 * same pair. On failure the error text is set and the returned struct may hold only some contexts.
 */
#include "double/certificates.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace qingsun::fake {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// Seconds in a day; validity bounds are offsets from now in seconds, so -kDay starts a certificate
// 86,400 seconds in the past.
constexpr long kDay = 24 * 60 * 60;
// Every name the double's sites are reached by: the loopback addresses it listens on and the
// name "localhost".
constexpr const char* kLoopbackNames = "IP:127.0.0.1,IP:127.0.0.2,IP:::1,DNS:localhost";

// Elliptic-curve key on the P-256 curve.
Key newKey() {
    return Key(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

// Subject name gets a fixed organization, then the given common name; the length -1 makes OpenSSL
// measure each C string itself.
void setName(X509_NAME* name, const char* commonName) {
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("qingsun double"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
}

// Builds one v3 extension from OpenSSL's textual config syntax (such as "critical,CA:TRUE"). The
// context names issuer and subject so that values like "hash" can be worked out from them. False
// when the text does not parse. X509_add_ext stores its own copy, which is why the local extension
// is freed afterwards.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    return true;
}

// A certificate for key, signed by issuerKey (its own key when issuer is null).
Cert makeCertificate(EVP_PKEY* key, const char* commonName, const char* altNames, bool authority,
                     X509* issuer, EVP_PKEY* issuerKey, long notBefore, long notAfter) {
    Cert cert(X509_new(), X509_free);
    // Version field is zero-based, so 2 means an X.509 v3 certificate, which is needed to carry
    // extensions.
    X509_set_version(cert.get(), 2);
    // A random 16-byte serial, so certificates signed by the same authority on different starts
    // almost surely differ. Clearing the top bit keeps the DER integer positive.
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // Both bounds are relative to the current time; for the expired certificate, -30 days to -1
    // day puts the whole window in the past.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), notBefore);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), notAfter);
    X509_set_pubkey(cert.get(), key);
    setName(X509_get_subject_name(cert.get()), commonName);
    // With no issuer the certificate is its own signer: its issuer name equals its subject, and it
    // is signed with its own key below.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    // Only the authority may sign certificates. Server certificates are limited to TLS server use
    // and carry the host names in subjectAltName; altNames is read only in that branch, so the
    // authority may pass null.
    if (authority) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, altNames);
    }
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    // A failed signature gives a null certificate, which every caller checks.
    if (!X509_sign(cert.get(), issuer ? issuerKey : key, EVP_sha256())) return Cert(nullptr, X509_free);
    return cert;
}

// Writes the unencrypted private key first, then the certificate, into one memory buffer; either
// may be null. The loader reads them back in this same order from a single BIO.
std::string pemOf(X509* cert, EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (key) PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    if (cert) PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// A file that cannot be opened reads as an empty string, which the PEM parsing below then rejects.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates any earlier content; success is the stream state after the write.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// The authority's key and certificate, one PEM file in the state folder. A new pair is written
// to a private name and linked into place, which fails when another double got there first;
// both then read the winner's.
bool loadOrCreateAuthority(const std::filesystem::path& folder, Key& key, Cert& cert, std::string& error) {
    // A failure to create the folder is not reported here; it shows up when the draft cannot be
    // written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path pair = folder / "ca-with-key.pem";
    if (!std::filesystem::exists(pair)) {
        Key fresh = newKey();
        Cert freshCert = makeCertificate(fresh.get(), "qingsun double authority", nullptr, true, nullptr, nullptr,
                                         -kDay, 3650 * kDay);
        // The process id keeps drafts from doubles starting together from overwriting one another.
        const std::filesystem::path draft = folder / ("ca-draft-" + std::to_string(getpid()) + ".pem");
        if (!freshCert || !writeFile(draft, pemOf(freshCert.get(), fresh.get()))) {
            error = "cannot write the authority into " + folder.string();
            return false;
        }
        // The file holds the private key, so only the owner may read or write it.
        std::filesystem::permissions(draft, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ignored);
        // A hard link never replaces an existing name, so only the first double to link gets its
        // pair in place. Each double removes its own draft, then reads whatever pair is now at the
        // shared name.
        link(draft.c_str(), pair.c_str());
        std::filesystem::remove(draft, ignored);
    }
    // Read back even right after creating it, so a new pair and an existing one go through the
    // same path.
    const std::string pem = readFile(pair);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    cert.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!key || !cert) {
        error = "cannot read the authority from " + pair.string();
        return false;
    }
    // The certificate alone, for clients to trust; rewritten with the same bytes each start.
    const std::filesystem::path draft = folder / ("ca-cert-draft-" + std::to_string(getpid()) + ".pem");
    if (!writeFile(draft, pemOf(cert.get(), nullptr))) {
        error = "cannot write the authority's certificate into " + folder.string();
        return false;
    }
    std::filesystem::rename(draft, folder / "ca.pem", ignored);
    return true;
}

// Server-only context with TLS 1.2 as the lowest version. SSL_CTX_add_extra_chain_cert takes over
// one reference to the chain certificate, hence the extra reference, so the caller's Cert can
// still free its own. The self-signed context gets no chain, so no authority is sent with it.
SSL_CTX* serverContext(X509* cert, EVP_PKEY* key, X509* chain) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) return nullptr;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate(context, cert) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    if (chain) {
        X509_up_ref(chain);
        SSL_CTX_add_extra_chain_cert(context, chain);
    }
    return context;
}

}  // namespace

// The trusted, expired and mismatched certificates send the authority along. They differ only in
// validity window or names, so a client's error for each has a single cause.
ServerContexts makeServerContexts(const std::filesystem::path& stateFolder, std::string& error) {
    ServerContexts contexts;
    Key authorityKey(nullptr, EVP_PKEY_free);
    Cert authority(nullptr, X509_free);
    if (!loadOrCreateAuthority(stateFolder, authorityKey, authority, error)) return contexts;

    Key key = newKey();
    Cert trusted = makeCertificate(key.get(), "127.0.0.1", kLoopbackNames, false, authority.get(), authorityKey.get(),
                                   -kDay, 825 * kDay);
    Cert selfSigned = makeCertificate(key.get(), "127.0.0.1", kLoopbackNames, false, nullptr, nullptr, -kDay, 825 * kDay);
    Cert expired = makeCertificate(key.get(), "127.0.0.1", kLoopbackNames, false, authority.get(), authorityKey.get(),
                                   -30 * kDay, -kDay);
    Cert mismatched = makeCertificate(key.get(), "wrong.invalid", "DNS:wrong.invalid", false, authority.get(),
                                      authorityKey.get(), -kDay, 825 * kDay);
    if (!trusted || !selfSigned || !expired || !mismatched) {
        error = "cannot sign the server certificates";
        return contexts;
    }
    contexts.trusted = serverContext(trusted.get(), key.get(), authority.get());
    contexts.selfSigned = serverContext(selfSigned.get(), key.get(), nullptr);
    contexts.expired = serverContext(expired.get(), key.get(), authority.get());
    contexts.mismatched = serverContext(mismatched.get(), key.get(), authority.get());
    if (!contexts.trusted || !contexts.selfSigned || !contexts.expired || !contexts.mismatched) {
        error = "cannot set up the TLS contexts";
        return contexts;
    }
    // Set only once every context exists; made absolute so clients started in another folder find
    // it.
    contexts.caFile = std::filesystem::absolute(stateFolder / "ca.pem").lexically_normal();
    return contexts;
}

}  // namespace qingsun::fake
