#pragma once

#include <string_view>

namespace qingsun::community {

// What the community tabs tell the user, with the titles they show them under; the others
// take the default title.
inline constexpr std::string_view kListingFailed = "没有这个店铺";
inline constexpr std::string_view kTableEmpty = "表中无数据！";
inline constexpr std::string_view kNothingFound = "没有找到！";
inline constexpr std::string_view kSearchTextMissing = "搜索内容不能为空";
inline constexpr std::string_view kSearchTitle = "衡宇友情提示";
inline constexpr std::string_view kFormIncomplete = "请填写相应的信息谢谢合作！";
inline constexpr std::string_view kFormTitle = "友情提示！";
inline constexpr std::string_view kDateMissing = "请选择日期再次提交谢谢！";
inline constexpr std::string_view kDateTitle = "友情提示";
inline constexpr std::string_view kSubmitted = "提交成功";
inline constexpr std::string_view kSubmitFailed = "更新失败";

}  // namespace qingsun::community
