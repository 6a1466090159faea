/*
 * Builds the network environment from a configuration's TLS section, with a fresh connection cache
 * on each call.
 */
#include "settings/request_settings.h"

#include "net/connection_cache.h"
#include "net/trust_store.h"

namespace qingsun {

RequestEnvironment makeRequestEnvironment(const Config& config, std::string& error) {
    TrustStoreLoad trust = loadTrustStore(config.tls.caFile);
    // A CA file error is handed back, yet the environment is still built with whatever store the
    // load returned.
    error = std::move(trust.error);
    RequestEnvironment environment;
    environment.trust = std::move(trust.store);
    environment.lenientHosts = config.tls.lenientHosts;
    environment.connections = std::make_shared<ConnectionCache>();
    return environment;
}

}  // namespace qingsun
