#include "app/shell_handlers.h"

namespace qingsun {

void openAccountReportWindow(AppContext& context) { context.controls.openWindow(WindowId::AccountReport, true); }

void openShopComplaintWindow(AppContext& context) { context.controls.openWindow(WindowId::ShopComplaint, true); }

void showCloudAnalysisNotice(AppContext& context) { context.controls.showMessage("下个版本更新"); }

}  // namespace qingsun
