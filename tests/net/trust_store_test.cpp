// The check that lets the web engine load a page whose certificate only the configured
// authority vouches for: the double's servers show it every kind of chain.

#include "net/trust_store.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/double_process.h"

namespace qingsun {
namespace {

// The chain a site of the double presents, as DER, its own certificate first; checked by nobody.
std::vector<std::string> presentedChain(const std::string& host) {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    std::unique_ptr<BIO, decltype(&BIO_free_all)> connection(BIO_new_ssl_connect(context.get()), BIO_free_all);
    BIO_set_conn_hostname(connection.get(), host.c_str());
    std::vector<std::string> chain;
    if (BIO_do_handshake(connection.get()) != 1) return chain;
    SSL* ssl = nullptr;
    BIO_get_ssl(connection.get(), &ssl);
    STACK_OF(X509)* certificates = SSL_get_peer_cert_chain(ssl);
    for (int i = 0; certificates && i < sk_X509_num(certificates); ++i) {
        unsigned char* der = nullptr;
        const int size = i2d_X509(sk_X509_value(certificates, i), &der);
        if (size > 0) chain.emplace_back(reinterpret_cast<char*>(der), static_cast<std::size_t>(size));
        OPENSSL_free(der);
    }
    return chain;
}

using TrustStoreTest = DoubleTest;

TEST_F(TrustStoreTest, OnlyAChainToTheConfiguredAuthorityForThatHostIsTrusted) {
    const TrustStore& trust = *service().environment().trust;
    struct Case {
        const char* site;
        const char* host;
        bool trusted;
    };
    const Case cases[] = {
        {"reputation", "127.0.0.1", true},
        {"item_tmall", "127.0.0.2", true},
        {"reputation", "127.0.0.3", false},     // the same chain asked of another address
        {"reputation", "wrong.invalid", false},
        {"mismatched", "127.0.0.1", false},     // made for another name
        {"mismatched", "wrong.invalid", true},  // ... which it does name
        {"expired", "127.0.0.1", false},
        {"self_signed", "127.0.0.1", false},    // no authority the program knows
        {"reputation", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " as " + c.host);
        const std::vector<std::string> chain = presentedChain(service().host(c.site));
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(trust.verifiesChain(chain, c.host), c.trusted);
    }
}

TEST_F(TrustStoreTest, BrokenOrMissingCertificatesAreNotTrusted) {
    const TrustStore& trust = *service().environment().trust;
    EXPECT_FALSE(trust.verifiesChain({}, "127.0.0.1"));
    EXPECT_FALSE(trust.verifiesChain({"not a certificate"}, "127.0.0.1"));
    std::vector<std::string> chain = presentedChain(service().host("reputation"));
    ASSERT_FALSE(chain.empty());
    chain[0].resize(chain[0].size() / 2);
    EXPECT_FALSE(trust.verifiesChain(chain, "127.0.0.1")) << "a certificate cut short";
    chain[0] = presentedChain(service().host("self_signed"))[0];
    EXPECT_FALSE(trust.verifiesChain(chain, "127.0.0.1")) << "another server's certificate in front of the chain";
}

}  // namespace
}  // namespace qingsun
