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

// The routine of the worker that 下载图片 starts.
void downloadItemImages(AppContext& context);

}  // namespace qingsun
