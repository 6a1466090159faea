/*
 * Maps an optional HttpMethod to the verb of the request line, with an absent method read as Get
 * before the switch.
 */
#include "net/request_verb.h"

namespace qingsun {

std::string requestVerb(std::optional<HttpMethod> method) {
    switch (method.value_or(HttpMethod::Get)) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Head: return "HEAD";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Options: return "OPTIONS";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Trace: return "TRACE";
    case HttpMethod::Connect: return "CONNECT";
    }
    // Reached only by a value outside the enumerators, since every listed case returns.
    return "GET";
}

}  // namespace qingsun
