#pragma once

#include "ui/context.h"

namespace qingsun {

// Item details, image download and review collection.
void fetchItemDetails(AppContext& context);
void copyTitleToClipboard(AppContext& context);
void showPreviousImage(AppContext& context);
void showNextImage(AppContext& context);
void copyPictureToClipboard(AppContext& context);
void toggleImageDownload(AppContext& context);
void toggleReviewCollection(AppContext& context);
void clearReviewTab(AppContext& context);

// The routines of the workers that 下载图片 and 开始采集 start.
void downloadItemImages(AppContext& context);
void collectReviews(AppContext& context);

}  // namespace qingsun
