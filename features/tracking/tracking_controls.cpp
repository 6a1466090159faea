#include "features/tracking/tracking_controls.h"

namespace qingsun {

std::string_view kindCaption(RankKind kind) { return kind == RankKind::Paid ? "直通车" : "综合"; }

std::optional<RankKind> kindFromCaption(std::string_view caption) {
    if (caption == "综合") return RankKind::Organic;
    if (caption == "直通车") return RankKind::Paid;
    return std::nullopt;
}

std::string_view statusCaption(RankStatus status) {
    switch (status) {
    case RankStatus::Ranked: return "已排名";
    case RankStatus::NotFound: return "未找到";
    case RankStatus::Unreachable: return "无法连接";
    case RankStatus::NotAResultPage: return "非结果页";
    }
    return {};
}

}  // namespace qingsun
