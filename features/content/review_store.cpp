/*
 * Writes one review into the review list and onto disk. It adds a row with its number, its text
 * and a picture status. The variant's JSON paths locate the text and each picture address, and
 * savePicture stores every picture in a zero-padded folder for the row. Failed pictures are
 * counted, and the final cell reports them.
 */
#include "features/content/review_store.h"

#include "features/content/picture_save.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

constexpr ControlRef kReviewList = mainControl("超级列表框_评价");

}  // namespace

void storeReview(AppContext& context, const std::string& itemFolder, const JsonDocument& page,
                 const ReviewVariant& variant, int review) {
    Controls& controls = context.controls;
    // The row index comes from the list, so numbering continues from the rows already there, not
    // from `review`.
    const int row = controls.listAddRow(kReviewList);
    controls.listEnsureVisible(kReviewList, row);
    controls.listSelectRow(kReviewList, row);
    controls.listSetCell(kReviewList, row, 0, std::to_string(row + 1));
    controls.listSetCell(kReviewList, row, 1, page.textAt(reviewTextPath(variant, review)));

    const int count = page.countAt(reviewPicturesPath(variant, review));
    // A review without pictures gets no folder.
    if (count < 1) {
        controls.listSetCell(kReviewList, row, 2, "有0图");
        return;
    }
    const std::string folder = itemFolder + "/" + zeroPad(std::to_string(row + 1), 3);
    controls.createFolder(folder);
    PictureFailures failures;
    for (int picture = 1; picture <= count; ++picture) {
        controls.processEvents();
        controls.listSetCell(kReviewList, row, 2,
                             "正在下载..." + std::to_string(picture) + "/" + std::to_string(count));
        // Addresses come without a scheme ("//img.example.com/...").
        const std::string address = page.textAt(reviewPicturePath(variant, review, picture - 1));
        // The JSON index starts at 0 and file names start at 1, so picture 1 reads index 0 and is
        // saved as "001".
        if (auto problem = savePicture(context, "https:" + address, folder + "/" + zeroPad(std::to_string(picture), 3)))
            failures.add(*std::move(problem));
    }
    std::string cell = "有" + std::to_string(count) + "图";
    // For example, 5 pictures with 2 failures gives "有5图，2张没有保存".
    if (failures) cell += "，" + std::to_string(failures.count) + "张没有保存";
    controls.listSetCell(kReviewList, row, 2, cell);
}

}  // namespace qingsun
