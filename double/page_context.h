#pragma once

#include <string>

#include "double/data_store.h"
#include "double/search_arrangement.h"
#include "double/sandbox_layout.h"

namespace qingsun::fake {

// What every page of the double may draw on: the data files, where each site listens, and the
// reputation service's cookie values for this run.
struct PageContext {
    const DataStore& data;
    SiteAddresses sites;
    std::string sessionCookie;  // set by header on the reputation pages: "qs_sid=..."
    std::string scriptCookie;   // set by the pages' script: "qs_token=..."
    SearchArrangement& search;  // moves and odd answers the control API asks for
};

}  // namespace qingsun::fake
