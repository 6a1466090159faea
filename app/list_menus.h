#pragma once

#include "ui/context.h"

namespace qingsun {

// Right clicks on result lists show their popup menu; the menu items copy or open a cell of
// the list's current row.
void showKeywordMenu(AppContext& context);
void showTagMenu(AppContext& context);
void showShopMenu(AppContext& context);
void showRankMenu(AppContext& context);
void showPaidMenu(AppContext& context);
void showReviewMenu(AppContext& context);

void copyKeyword(AppContext& context);
void copyTag(AppContext& context);
void openComplaintLink(AppContext& context);
void openRankedItem(AppContext& context);
void openPaidItem(AppContext& context);
void copyReview(AppContext& context);

}  // namespace qingsun
