#pragma once

#include <filesystem>
#include <string>

#include <openssl/ssl.h>

namespace qingsun::fake {

// The TLS side of the double: an authority kept between runs in the state folder (so a
// configuration written once keeps working), and server certificates made fresh at each start.
struct ServerContexts {
    SSL_CTX* trusted = nullptr;     // signed by the authority, for every loopback name used
    SSL_CTX* selfSigned = nullptr;  // its own issuer: no configured authority vouches for it
    SSL_CTX* expired = nullptr;     // signed by the authority, but its validity ended yesterday
    SSL_CTX* mismatched = nullptr;  // signed by the authority for another host name
    std::filesystem::path caFile;   // the authority's certificate (PEM)
};

// Loads the authority from stateFolder, creating it there on first use (two doubles starting at
// once agree on one), and makes the server contexts. Empty contexts and a message on failure.
ServerContexts makeServerContexts(const std::filesystem::path& stateFolder, std::string& error);

}  // namespace qingsun::fake
