// Tab 3: a buyer account's credit profile from the reputation service, and a safety verdict.

#include <functional>

#include "data/json_document.h"
#include "features/lookups/handlers.h"
#include "features/lookups/reputation_service.h"
#include "features/lookups/reputation_verdict.h"
#include "features/lookups/unescape.h"
#include "text/leading_integer.h"
#include "text/url_codec.h"
#include "ui/catalogue.h"

namespace qingsun {

namespace {

constexpr ControlRef kAccountBox = mainControl("编辑框_信誉");
constexpr ControlRef kVerdict = mainControl("透明标签终结");

// Reads one member of the profile as text ("" when missing).
using Member = std::function<std::string(std::string_view name)>;

struct ProfileLabel {
    ControlRef label;
    std::string (*text)(const Member& member);
};

// The profile labels in the order they are filled; each names the members it reads and how its
// text is built from them. The verdict comes last, from its own rule.
constexpr ProfileLabel kProfileLabels[] = {
    {mainControl("透明标签名字"), [](const Member& v) { return "淘宝买家：" + v("account"); }},
    {mainControl("透明标签会员等级"),
     [](const Member& v) {
         const std::string vip = v("vip");
         return leadingInteger(vip) == -1 ? std::string("账号等级：普通会员") : "账号等级：" + vip + "级";
     }},
    {mainControl("透明标签实名认证"),
     [](const Member& v) { return std::string(v("authed") == "2" ? "实名认证.已经实名认证" : "实名认证.没有实名认证"); }},
    {mainControl("透明标签所在地区"), [](const Member& v) { return "账号注册地：" + unescapeText(v("area")); }},
    {mainControl("透明标签注册时间"), [](const Member& v) { return "账号注册时间：\r\n" + v("reg_time"); }},
    {mainControl("透明标签最后登陆"), [](const Member& v) { return "最后登录时间：\r\n" + v("last_logintime"); }},
    {mainControl("透明标签店铺信息"),
     [](const Member& v) {
         // The point count says whether the account ever sold; the shop flag, read as a number
         // here, whether its shop is still open.
         if (leadingInteger(v("seller_total_point")) == 0) return std::string("店铺信息：非店铺号");
         return std::string(leadingInteger(v("shop")) == 0 ? "店铺信息：曾经开过店铺" : "店铺信息：开过店铺");
     }},
    {mainControl("透明标签卖家出单数"), [](const Member& v) { return "卖出单数：" + v("seller_total_point") + "单"; }},
    {mainControl("透明标签买家信用"), [](const Member& v) { return "买家信用：" + v("buyer_total_point") + "单"; }},
    {mainControl("透明标签每周平均"), [](const Member& v) { return "每周平均：" + v("week_avg") + "点"; }},
    {mainControl("透明标签账号等级"),
     [](const Member& v) {
         const std::string level = v("buyer_level");
         return "买家等级：" + level + (leadingInteger(level) < 6 ? "颗心" : "是钻号");
     }},
    {mainControl("透明标签卖家等级"),
     [](const Member& v) {
         // Compared as text, unlike the shop line above: "00" is a seller here.
         return v("shop") == "0" ? std::string("卖家等级：非卖家") : "卖家等级：" + v("seller_level");
     }},
    {mainControl("透明标签男号女号"), [](const Member& v) { return "男号女号：" + unescapeText(v("sex")); }},
    {mainControl("透明标签活跃度"), [](const Member& v) { return "活跃度：" + v("active_point") + "点"; }},
    {mainControl("透明标签活跃等级"), [](const Member& v) { return "活跃等级：" + v("active_level"); }},
    {mainControl("透明标签好评率"), [](const Member& v) { return "购买好评率：" + v("buyer_good_rate") + "%"; }},
};

// Before the answer and when there is none, the labels show their own captions, so that no
// profile or verdict stands that was not read for this account.
void showCaptions(Controls& controls) {
    for (const ProfileLabel& row : kProfileLabels)
        controls.setText(row.label, findControl(row.label.window, row.label.name)->text);
}

// The verdict label's text when the answer holds no profile: the service knows no such
// account, or said something else.
std::string missingProfile(const JsonDocument& answer) {
    if (answer.typeAt("") == JsonKind::Object && answer.textAt("code") == "404") return "查无此账号";
    return unexpectedAnswer(answer);
}

}  // namespace

void queryBuyerReputation(AppContext& context) {
    Controls& controls = context.controls;
    showCaptions(controls);
    controls.setText(kVerdict, kLookupRunning);
    std::optional<std::string> cookie = readServiceCookie(context, "/credit2");
    if (!cookie) {
        controls.setText(kVerdict, kLookupStopped);
        return;
    }
    const std::string body = "account=" + urlEncode(controls.getText(kAccountBox), Charset::Utf8, SafeBytes::Keep);
    const ServiceReply reply = askService(context, "/credit2/index/get", body, *cookie);
    if (!reply.text) {
        controls.setText(kVerdict, reply.problem);
        return;
    }
    JsonDocument profile;
    profile.load(*reply.text);
    if (profile.typeAt("") != JsonKind::Object || profile.textAt("account").empty()) {
        controls.setText(kVerdict, missingProfile(profile));
        return;
    }
    const Member member = [&profile](std::string_view name) { return profile.textAt(name); };
    for (const ProfileLabel& row : kProfileLabels) controls.setText(row.label, row.text(member));
    controls.setText(kVerdict, reputationVerdict(member("authed"), member("week_avg"), member("buyer_good_rate")));
}

}  // namespace qingsun
