/*
 * Declares handlers that open report windows, show a notice and react to entering a tab.
 */
#pragma once

#include "ui/context.h"

namespace qingsun {

void openAccountReportWindow(AppContext& context);
void openShopComplaintWindow(AppContext& context);
void showCloudAnalysisNotice(AppContext& context);
void enterTab(AppContext& context);

}  // namespace qingsun
