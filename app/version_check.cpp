#include "app/version_check.h"

#include <string>
#include <string_view>

#include "net/fetch_inet.h"
#include "net/header_lines.h"
#include "net/read_url.h"
#include "settings/config.h"
#include "text/code_page.h"

namespace qingsun {

namespace {

constexpr std::string_view kAcceptedVersion = "3.0";
constexpr std::string_view kTitle = "朔岚电商学院友情提示";

// Why the version file could not be read, empty when it was: a site that cannot be reached, or
// one that answers with an error instead of the file, says nothing about this version.
std::string unreadReason(const InetResult& answer) {
    if (!answer.error.empty()) return answer.error;
    const std::string status = statusPart(answer.responseHeaders);
    if (status.empty() || status[0] != '2') return "官网回答 " + status;
    return {};
}

}  // namespace

void checkVersionAndShowNotice(AppContext& context) {
    Controls& controls = context.controls;
    const std::string& maker = context.config.hosts.maker;
    if (maker.empty()) return;
    const std::string site = "http://" + maker;

    // The front end sends this request through its one wait: the window paints, and closing
    // it (or Esc) gives the request up however silent the server is.
    const InetResult answer = fetchUrlInet(site + "/yz/bb2.txt", {}, context.network);
    if (controls.stopRequested()) {
        // The user left before the site answered: the program ends without a word.
        controls.exitProgram();
        return;
    }
    if (const std::string reason = unreadReason(answer); !reason.empty()) {
        // Still nothing may run unchecked, but the user learns it was the connection.
        controls.showMessage("无法连接官网，请检查网络后重新打开程序（" + reason + "）", kTitle);
        controls.exitProgram();
        return;
    }
    // The file is text up to its first zero byte.
    const std::string_view version = std::string_view(answer.body).substr(0, answer.body.find('\0'));
    // Only this exact version may run: no newer or older one, no line break after it.
    if (version != kAcceptedVersion) {
        controls.showMessage("请移步官网下载最新的系统", kTitle);
        controls.openUrl(site + "/forum.php?mod=viewthread&tid=11574&extra=page%3D1");
        controls.exitProgram();
        return;
    }
    // The notice is GBK text; the conversion stops at a zero byte as well.
    controls.setText(mainControl("透明标签_版权"), gbkToUtf8(readUrl(site + "/yz/nr.txt", context.network)));
}

}  // namespace qingsun
