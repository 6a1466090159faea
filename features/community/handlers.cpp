#include "features/community/handlers.h"

namespace qingsun {

// Not built yet: each handler is bound in the event table and filled in with its feature.
void enterAccountTab(AppContext&) {}
void selectAccountKind(AppContext&) {}
void queryAccountReports(AppContext&) {}
void keepFraudDate(AppContext&) {}
void submitAccountReport(AppContext&) {}
void selectShopSearchKind(AppContext&) {}
void queryShopComplaints(AppContext&) {}
void submitShopComplaint(AppContext&) {}
void fetchVideoResources(AppContext&) {}

}  // namespace qingsun
