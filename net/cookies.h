#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// Cookies are kept as plain text, "name=value" items joined by "; "; the caller's cookie
// variable is the only cookie jar.

// The header block with every "Set-Cookie" spelt exactly so, whatever its letter case on the
// wire. Request routines hand this form to callers that ask for the response headers.
std::string normalizeSetCookieNames(std::string_view headerBlock);

// The cookies set by the Set-Cookie headers of one response (any letter case), in header
// order, attributes (path, domain, expiry ...) dropped: "t=9; u=1". A header with an empty
// value adds nothing; the text is empty when the block sets no cookie.
std::string cookiesFromHeaders(std::string_view headerBlock);

// Folds newly received cookies into an older cookie text and returns the merged text.
// Both variables are updated: newCookies loses its spaces, oldCookies receives the result.
// New items come first; an old item survives only when no item of its name precedes it,
// and a new "name=deleted" item removes the cookie of that name.
std::string mergeCookies(std::string& oldCookies, std::string& newCookies);

// The list without the items that equal an earlier item (compared byte for byte).
std::string removeDuplicateItems(std::string_view list, std::string_view separator);

}  // namespace qingsun
