#pragma once

#include <string_view>

namespace qingsun::community {

// What the community tabs tell the user, with the titles they show them under; the others
// take the default title.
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

// When nothing could be read or written: the empty key, the server's or the client library's
// own words, or the user's stop follow or complete these.
inline constexpr std::string_view kNotConfigured = "没有配置社区数据库";
inline constexpr std::string_view kUnreachable = "无法连接社区数据库：";
inline constexpr std::string_view kReadFailed = "社区数据库查询失败：";
inline constexpr std::string_view kStopped = "已停止等待社区数据库";
inline constexpr std::string_view kNotSubmitted = "，没有提交";
inline constexpr std::string_view kMaybeSubmitted = "，不能确定是否已提交";
inline constexpr std::string_view kNoAnswer = "社区数据库没有回应：";
// The same report sent again after an attempt whose outcome was unknown, found stored.
inline constexpr std::string_view kStoredBefore = "上次的提交已经保存，没有重复提交";
inline constexpr std::string_view kAddressStopped = "已停止等待公网地址查询";
inline constexpr std::string_view kAddressSilent = "公网地址查询没有回应";

}  // namespace qingsun::community
