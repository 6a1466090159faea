#pragma once

#include "ui/context.h"

namespace qingsun {

// The community database: account reports, shop complaints and video resources.
void enterAccountTab(AppContext& context);
void selectAccountKind(AppContext& context);
void queryAccountReports(AppContext& context);
void keepFraudDate(AppContext& context);
void submitAccountReport(AppContext& context);
void selectShopSearchKind(AppContext& context);
void queryShopComplaints(AppContext& context);
void submitShopComplaint(AppContext& context);
void fetchVideoResources(AppContext& context);

}  // namespace qingsun
