#include "features/content/picture_save.h"

#include "net/fetch_object.h"

namespace qingsun {

std::optional<Bytes> fetchPicture(const AppContext& context, std::string_view address, std::string& problem) {
    ObjectResult result = fetchUrlObject(address, {}, context.network);
    // The transfer's own words tell a refused certificate, a picture past the size limit, one
    // that never ends and a redirect loop apart; "cannot connect" would hide all of them.
    if (!result.error.empty())
        problem = std::string(address) + "：图片没有取到（" + result.error + "）";
    else if (result.status == 0)
        problem = std::string(address) + "：无法连接";
    else if (result.status < 200 || result.status > 299)
        problem = std::string(address) + "：服务器回答 " + std::to_string(result.status);
    else if (result.body.empty())
        problem = std::string(address) + "：内容为空";
    else
        return std::move(result.body);
    return std::nullopt;
}

std::optional<std::string> savePicture(AppContext& context, std::string_view address, const std::string& path) {
    std::string problem;
    const std::optional<Bytes> picture = fetchPicture(context, address, problem);
    if (!picture) return problem;
    if (FileWrite written = context.controls.writeFile(path, *picture); !written) return written.error;
    return std::nullopt;
}

void PictureFailures::add(std::string reason) {
    if (count++ == 0) first = std::move(reason);
}

}  // namespace qingsun
