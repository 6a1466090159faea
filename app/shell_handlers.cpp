#include "app/shell_handlers.h"

#include "features/community/handlers.h"
#include "features/tracking/handlers.h"

namespace qingsun {

void openAccountReportWindow(AppContext& context) { context.controls.openWindow(WindowId::AccountReport, true); }

void openShopComplaintWindow(AppContext& context) { context.controls.openWindow(WindowId::ShopComplaint, true); }

// Two tabs fill their lists when they are entered; each handler looks at the tab itself.
void enterTab(AppContext& context) {
    enterAccountTab(context);
    enterTrackingTab(context);
}

void showCloudAnalysisNotice(AppContext& context) { context.controls.showMessage("下个版本更新"); }

}  // namespace qingsun
