// Tab 4: when an item was created, listed and delisted, with its title and main picture.

#include "data/json_document.h"
#include "features/lookups/date_text.h"
#include "features/lookups/handlers.h"
#include "features/lookups/reputation_service.h"
#include "ui/catalogue.h"

namespace qingsun {

namespace {

constexpr ControlRef kItemBox = mainControl("编辑框产品链接");
constexpr ControlRef kPicture = mainControl("图片框图片");
constexpr ControlRef kTitle = mainControl("透明标签bt");

struct StampLabel {
    ControlRef label;
    std::string_view prefix;
    std::string_view path;
};

constexpr StampLabel kStampLabels[] = {
    {mainControl("透明标签创建时间"), "创建时间：", "data[0].create"},
    {mainControl("透明标签上架时间"), "上架时间：", "data[0].start"},
    {mainControl("透明标签下架时间"), "下架时间：", "data[0].end"},
};

// Before the answer and when there is none the labels show their own captions and the
// picture is empty; the title label says what is going on.
void clearListing(Controls& controls, std::string_view status) {
    controls.setPicture(kPicture, {});
    for (const StampLabel& row : kStampLabels)
        controls.setText(row.label, findControl(row.label.window, row.label.name)->text);
    controls.setText(kTitle, status);
}

}  // namespace

void queryListingTimes(AppContext& context) {
    Controls& controls = context.controls;
    clearListing(controls, kLookupRunning);
    std::optional<std::string> cookie = readServiceCookie(context, "/shelf/index/init");
    if (!cookie) {
        controls.setText(kTitle, kLookupStopped);
        return;
    }
    // The id goes out as typed: the service is known to take it so, spaces and all.
    const std::string body = "pattern=1&wwid=&goodid=" + controls.getText(kItemBox) + "&page=1";
    const ServiceReply reply = askService(context, "/shelf/index/get", body, *cookie);
    if (!reply.text) {
        controls.setText(kTitle, reply.problem);
        return;
    }
    JsonDocument listing;
    listing.load(*reply.text);
    if (listing.typeAt("data") != JsonKind::Array) {
        controls.setText(kTitle, unexpectedAnswer(listing));
        return;
    }
    // The service lists nothing for an id it does not know.
    if (listing.countAt("data") == 0) {
        controls.setText(kTitle, "查无此商品");
        return;
    }
    // The address comes without its scheme.
    controls.setPicture(kPicture, controls.readUrl("https:" + listing.textAt("data[0].img")));
    controls.setText(kTitle, "商品标题：" + listing.textAt("data[0].title"));
    for (const StampLabel& row : kStampLabels)
        controls.setText(row.label, std::string(row.prefix) + timestampToDateText(listing.textAt(row.path)));
}

}  // namespace qingsun
