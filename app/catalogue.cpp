/*
 * Holds the fixed layout of the program's three windows as static tables and answers lookups over
 * them. Each window lists its controls with kind, tab page, holder, position, text and flags, and
 * the main window's tab pages take their captions from a separate twelve-row tab table. Lookups go
 * by window id or name, by control name within one window, and by popup menu name. They return
 * references, spans and pointers into the static tables, so results stay valid for the whole run.
 * The packed text of combo boxes and list views is split on "|" on request into items or titled
 * columns.
 */
#include "app/catalogue.h"

#include <array>

namespace qingsun {

namespace {

using K = ControlKind;

// Entries are kept in stacking order, earlier below later. The tab control itself has tab -1, and
// every other control names its page 0 to 11, which is the index of that page's caption in kTabs:
// the ranking controls on page 0 sit under "手机综合查询". A non-empty parent names another control in
// this same array. List view texts hold "title width" pairs that listColumns parses, so each
// column must end in a space and an integer.
constexpr ControlSpec kMainControls[] = {
    {"高级选择夹1", K::TabControl, -1, "", {8, 40, 832, 520}, ""},

    // Tab 0: keyword ranking
    {"透明标签1", K::TransparentLabel, 0, "", {137, 95, 112, 16}, "输入查询关键词："},
    {"编辑框_关键词", K::Edit, 0, "", {260, 84, 126, 40}, ""},
    {"获取", K::Button, 0, "", {402, 83, 103, 40}, "综合排名搜索"},
    {"透明标签2", K::TransparentLabel, 0, "", {517, 87, 40, 32}, "页数："},
    {"编辑框_页数", K::Edit, 0, "", {562, 87, 53, 35}, ""},
    {"超级列表框_排名", K::ListView, 0, "", {8, 159, 808, 336},
     "排名 50|标题 150|销量 50|累计评价 80|店铺名称 80|店铺类型 80|一口价 50|折后价 50|商品ID 100|发货地点 100"},

    // Tab 1: paid placements
    {"透明标签3", K::TransparentLabel, 1, "", {185, 92, 100, 16}, "输入查询关键词："},
    {"编辑框_直通车关键词", K::Edit, 1, "", {299, 81, 126, 40}, ""},
    {"获取1", K::Button, 1, "", {441, 80, 103, 40}, "直通车搜索"},
    {"透明标签4", K::TransparentLabel, 1, "", {560, 80, 56, 40}, "查询页数："},
    {"编辑框_直通车页数", K::Edit, 1, "", {632, 80, 56, 40}, ""},
    {"超级列表框_直通车", K::ListView, 1, "", {32, 160, 736, 304},
     "排名 50|产品标题 200|销量 50|店铺名称 150|商品ID 100|店铺类型 80|发货地 100"},

    // Tab 2: keyword suggestions
    {"编辑框1", K::Edit, 2, "", {256, 74, 200, 24}, ""},
    {"按钮搜索", K::Button, 2, "", {475, 72, 96, 26}, "搜索"},
    {"分组框3", K::GroupBox, 2, "", {40, 164, 363, 216}, "热搜词"},
    {"超级列表框关键词1", K::ListView, 2, "分组框3", {3, 12, 356, 192}, "序号 50|热门词 200|搜索量 100"},
    {"分组框2", K::GroupBox, 2, "", {419, 160, 328, 220}, "热门标签"},
    {"超级列表框1", K::ListView, 2, "", {431, 175, 308, 200}, "序号 50|热门 100|标签名 150"},

    // Tab 3: buyer reputation
    {"透明标签5", K::TransparentLabel, 3, "", {185, 82, 104, 32}, "输入要查询的账号："},
    {"编辑框_信誉", K::Edit, 3, "", {313, 82, 176, 32}, ""},
    {"按钮1", K::Button, 3, "", {521, 82, 80, 32}, "查询"},
    {"透明标签9", K::TransparentLabel, 3, "", {256, 124, 352, 32}, "若软件提示查询提示版本太低，请多按几次查询即可！谢谢合作！"},
    {"分组框1", K::GroupBox, 3, "", {64, 152, 728, 312}, ""},
    {"超文本浏览框1", K::Browser, 3, "", {416, 208, 288, 168}, "", kHidden},
    {"透明标签名字", K::TransparentLabel, 3, "分组框1", {27, 40, 165, 32}, "买家账号："},
    {"透明标签会员等级", K::TransparentLabel, 3, "分组框1", {217, 36, 112, 40}, "会员等级："},
    {"透明标签实名认证", K::TransparentLabel, 3, "分组框1", {399, 36, 136, 40}, "实名认证："},
    {"透明标签所在地区", K::TransparentLabel, 3, "分组框1", {575, 40, 145, 32}, "所在地区："},
    {"透明标签注册时间", K::TransparentLabel, 3, "分组框1", {27, 100, 181, 32}, "注册时间："},
    {"透明标签最后登陆", K::TransparentLabel, 3, "分组框1", {217, 96, 175, 40}, "最后登陆："},
    {"透明标签店铺信息", K::TransparentLabel, 3, "分组框1", {399, 96, 136, 40}, "店铺信息："},
    {"透明标签卖家出单数", K::TransparentLabel, 3, "分组框1", {575, 98, 129, 32}, "卖家出单数："},
    {"透明标签买家信用", K::TransparentLabel, 3, "分组框1", {25, 156, 128, 32}, "买家信用："},
    {"透明标签每周平均", K::TransparentLabel, 3, "分组框1", {216, 151, 112, 40}, "每周平均："},
    {"透明标签账号等级", K::TransparentLabel, 3, "分组框1", {399, 147, 136, 40}, "账号等级："},
    {"透明标签卖家等级", K::TransparentLabel, 3, "分组框1", {575, 149, 112, 32}, "卖家等级："},
    {"透明标签男号女号", K::TransparentLabel, 3, "分组框1", {25, 204, 128, 32}, "男号女号："},
    {"透明标签活跃度", K::TransparentLabel, 3, "分组框1", {216, 200, 112, 40}, "活跃度："},
    {"透明标签活跃等级", K::TransparentLabel, 3, "分组框1", {399, 202, 136, 38}, "活跃等级："},
    {"透明标签好评率", K::TransparentLabel, 3, "分组框1", {575, 203, 112, 32}, "好评率："},
    {"透明标签终结", K::TransparentLabel, 3, "分组框1", {472, 261, 144, 48}, "计算判断："},

    // Tab 4: listing times
    {"透明标签7", K::TransparentLabel, 4, "", {257, 56, 192, 24}, "单个商品查询（输入商品ID）："},
    {"编辑框产品链接", K::Edit, 4, "", {212, 82, 280, 32}, ""},
    {"按钮_ww1", K::Button, 4, "", {504, 80, 72, 32}, "查询"},
    {"透明标签15", K::TransparentLabel, 4, "", {192, 112, 352, 32}, "若软件提示查询提示版本太低，请多按几次查询即可！谢谢合作！"},
    {"图片框图片", K::PictureBox, 4, "", {80, 152, 184, 176}, ""},
    {"透明标签bt", K::TransparentLabel, 4, "", {312, 160, 496, 32}, "商品标题"},
    {"透明标签创建时间", K::TransparentLabel, 4, "", {312, 200, 312, 32}, "创建时间："},
    {"透明标签上架时间", K::TransparentLabel, 4, "", {310, 243, 312, 32}, "上架时间："},
    {"透明标签下架时间", K::TransparentLabel, 4, "", {310, 288, 312, 32}, "下架时间："},

    // Tab 5: rank of one item
    {"透明标签10", K::TransparentLabel, 5, "", {80, 108, 112, 16}, "输入查询关键词："},
    {"编辑框_关键词pm", K::Edit, 5, "", {187, 97, 126, 40}, ""},
    {"透明标签11", K::TransparentLabel, 5, "", {333, 110, 88, 16}, "输入查询ID："},
    {"编辑框_id", K::Edit, 5, "", {415, 98, 126, 40}, ""},
    {"获取2", K::Button, 5, "", {569, 96, 103, 40}, "综合排名搜索"},
    {"透明标签jg", K::TransparentLabel, 5, "", {224, 152, 272, 40}, "手机端综合排名："},
    {"透明标签12", K::TransparentLabel, 5, "", {80, 219, 112, 16}, "输入查询关键词："},
    {"编辑框_关键词ztc", K::Edit, 5, "", {187, 208, 126, 40}, ""},
    {"透明标签13", K::TransparentLabel, 5, "", {333, 221, 88, 16}, "输入查询ID："},
    {"编辑框_idztc", K::Edit, 5, "", {415, 209, 126, 40}, ""},
    {"获取3", K::Button, 5, "", {576, 209, 103, 40}, "直通车排名搜索"},
    {"透明标签ztc", K::TransparentLabel, 5, "", {208, 280, 272, 40}, "手机端直通车综合排名："},

    // Tab 6: reviews
    {"进度", K::Label, 6, "", {17, 41, 56, 24}, ""},
    {"编辑框_产品地址", K::Edit, 6, "", {88, 37, 464, 32}, ""},
    {"按钮_开始采集", K::Button, 6, "", {562, 37, 88, 32}, "开始采集"},
    {"按钮4", K::Button, 6, "", {656, 37, 88, 32}, "清除链接"},
    {"超级列表框_评价", K::ListView, 6, "", {37, 81, 758, 416}, "序号 50|评价 600|评价图 100"},

    // Tab 7: item details and images
    {"透明标签6", K::TransparentLabel, 7, "", {83, 64, 56, 32}, "宝贝网址："},
    {"编辑框_网站链接", K::Edit, 7, "", {139, 68, 328, 32}, ""},
    {"透明标签8", K::TransparentLabel, 7, "", {80, 112, 56, 32}, "宝贝标题："},
    {"编辑框_标题", K::Edit, 7, "", {140, 112, 328, 32}, ""},
    {"图片框1", K::PictureBox, 7, "", {140, 160, 328, 296}, ""},
    {"标签3", K::TransparentLabel, 7, "图片框1", {116, 120, 96, 32}, ""},
    {"按钮_获取信息", K::Button, 7, "", {600, 72, 80, 32}, "获取信息"},
    {"按钮_复制标题", K::Button, 7, "", {600, 128, 80, 32}, "复制标题"},
    {"按钮_上一张", K::Button, 7, "", {600, 176, 80, 32}, "上一张"},
    {"按钮_复制图片", K::Button, 7, "", {600, 224, 80, 32}, "复制图片"},
    {"按钮_下一张", K::Button, 7, "", {600, 272, 80, 32}, "下一张"},
    {"按钮_下载图片", K::Button, 7, "", {600, 320, 80, 32}, "下载图片"},
    {"标签1", K::TransparentLabel, 7, "", {608, 372, 80, 16}, "主  图：0/0"},
    {"标签2", K::TransparentLabel, 7, "", {609, 401, 72, 24}, "详细图：0/0"},

    // Tab 8: weekly rank chart
    {"排名曲线图", K::LineChart, 8, "", {64, 48, 688, 288}, ""},
    {"透明标签14", K::TransparentLabel, 8, "", {144, 344, 472, 32},
     " 周一         周二       周三      周四       周五       周六      周天"},
    {"分组框4", K::GroupBox, 8, "", {16, 344, 800, 168}, "数据填写"},
    {"组合框周期", K::ComboBox, 8, "", {48, 376, 64, 28}, "一周|二周|三周|四周", kNoInitialSelection},
    {"bjk1_z1", K::Edit, 8, "", {144, 379, 48, 22}, "", kHidden},
    {"bjk1_z2", K::Edit, 8, "", {216, 378, 48, 22}, "", kHidden},
    {"bjk1_z3", K::Edit, 8, "", {288, 378, 48, 22}, "", kHidden},
    {"bjk1_z4", K::Edit, 8, "", {352, 378, 48, 22}, "", kHidden},
    {"bjk1_z5", K::Edit, 8, "", {408, 378, 48, 22}, "", kHidden},
    {"bjk1_z6", K::Edit, 8, "", {472, 378, 48, 22}, "", kHidden},
    {"bjk1_z7", K::Edit, 8, "", {536, 379, 48, 22}, "", kHidden},
    {"bjk2_z1", K::Edit, 8, "", {144, 416, 48, 22}, "", kHidden},
    {"bjk2_z2", K::Edit, 8, "", {216, 416, 48, 22}, "", kHidden},
    {"bjk2_z3", K::Edit, 8, "", {288, 416, 48, 22}, "", kHidden},
    {"bjk2_z4", K::Edit, 8, "", {352, 416, 48, 22}, "", kHidden},
    {"bjk2_z5", K::Edit, 8, "", {408, 416, 48, 22}, "", kHidden},
    {"bjk2_z6", K::Edit, 8, "", {472, 416, 48, 22}, "", kHidden},
    {"bjk2_z7", K::Edit, 8, "", {536, 417, 48, 22}, "", kHidden},
    {"bjk3_z1", K::Edit, 8, "", {144, 448, 48, 22}, "", kHidden},
    {"bjk3_z2", K::Edit, 8, "", {216, 448, 48, 22}, "", kHidden},
    {"bjk3_z3", K::Edit, 8, "", {288, 448, 48, 22}, "", kHidden},
    {"bjk3_z4", K::Edit, 8, "", {352, 448, 48, 22}, "", kHidden},
    {"bjk3_z5", K::Edit, 8, "", {408, 448, 48, 22}, "", kHidden},
    {"bjk3_z6", K::Edit, 8, "", {472, 448, 48, 22}, "", kHidden},
    {"bjk3_z7", K::Edit, 8, "", {536, 448, 48, 22}, "", kHidden},
    {"bjk4_z1", K::Edit, 8, "", {144, 480, 48, 22}, "", kHidden},
    {"bjk4_z2", K::Edit, 8, "", {216, 480, 48, 22}, "", kHidden},
    {"bjk4_z3", K::Edit, 8, "", {288, 480, 48, 22}, "", kHidden},
    {"bjk4_z4", K::Edit, 8, "", {352, 480, 48, 22}, "", kHidden},
    {"bjk4_z5", K::Edit, 8, "", {408, 480, 48, 22}, "", kHidden},
    {"bjk4_z6", K::Edit, 8, "", {472, 480, 48, 22}, "", kHidden},
    {"bjk4_z7", K::Edit, 8, "", {536, 480, 48, 22}, "", kHidden},
    {"按钮2", K::Button, 8, "", {680, 392, 88, 32}, "直观分析"},
    {"按钮3", K::Button, 8, "", {680, 440, 88, 32}, "云分析"},

    // Tab 9: video resources and the notice
    {"透明标签_版权", K::TransparentLabel, 9, "", {64, 40, 664, 40}, ""},
    {"超级列表框2", K::ListView, 9, "", {40, 94, 752, 336}, "ID 0|序号 50|标题 200|链接 200|密码 100|更新时间 200"},
    {"进度条1", K::ProgressBar, 9, "", {43, 457, 576, 32}, ""},
    {"按钮5", K::Button, 9, "", {648, 453, 88, 32}, "获取"},

    // Tab 10: account reports
    {"云搜索标签", K::TransparentLabel, 10, "", {56, 45, 72, 32}, "大数据查询："},
    {"组合框查询", K::ComboBox, 10, "", {136, 48, 88, 20}, "旺旺号|微信号|QQ账号"},
    {"编辑框云搜索", K::Edit, 10, "", {237, 48, 216, 32}, ""},
    {"按钮_cx", K::Button, 10, "", {473, 48, 85, 32}, "账号查询"},
    {"按钮_曝光", K::Button, 10, "", {575, 48, 85, 32}, "账号曝光"},
    {"总数据", K::TransparentLabel, 10, "", {96, 88, 192, 24}, "总数据:"},
    {"透明标签17", K::TransparentLabel, 10, "", {480, 88, 296, 24}, "数据内容均为在线朋友提供，本软件仅供发布和参考。"},
    {"超级列表框云数据", K::ListView, 10, "", {8, 128, 808, 368},
     "序号 50|账号 150|举报类型 150|具体信息 300|原因经过 200|诈骗时间 150|提交时间 100"},

    // Tab 11: shop complaints
    {"透明标签16", K::TransparentLabel, 11, "", {81, 66, 72, 40}, "大数据查询："},
    {"组合框店铺", K::ComboBox, 11, "", {167, 72, 104, 29}, "店铺查询|商品查询"},
    {"编辑框店铺", K::Edit, 11, "", {290, 72, 224, 32}, ""},
    {"按钮店铺搜索", K::Button, 11, "", {524, 69, 76, 32}, "查询"},
    {"按钮店铺曝光", K::Button, 11, "", {614, 69, 76, 32}, "曝光"},
    {"店铺标签", K::TransparentLabel, 11, "", {176, 112, 96, 16}, "总数据："},
    {"透明标签18", K::TransparentLabel, 11, "", {536, 112, 280, 24}, "所有数据均为网络采集或由网友提供，仅供参考。"},
    {"超级列表框店铺", K::ListView, 11, "", {32, 144, 760, 312},
     "序号 50|店铺名称 100|商品标题 100|商品链接 100|投诉类型 150|具体缘由 150|提交时间 100"},
};

// The account report window has no tab control, so every entry has tab -1, and most sit inside the
// group box 分组框1. Names such as 按钮1, 分组框1 and 透明标签1 also occur in the main window; findControl
// keeps them apart because it searches one window at a time.
constexpr ControlSpec kAccountReportControls[] = {
    {"透明标签1", K::TransparentLabel, -1, "", {160, 248, 544, 16},
     "信息越详细越好，为了是不让骗子继续骗下去，让更多的人知道诚信多么重要！"},
    {"分组框1", K::GroupBox, -1, "", {8, 32, 744, 208}, "真实填写信息"},
    {"组合框提交", K::ComboBox, -1, "分组框1", {12, 29, 88, 20}, "旺旺号|微信号|QQ账号"},
    {"账号输入", K::Edit, -1, "分组框1", {112, 27, 88, 32}, ""},
    {"组合框旺旺", K::ComboBox, -1, "分组框1", {224, 29, 128, 29},
     "极易降权号|知识产权诈骗|认证复核诈骗|套现诈骗|恶意中差评|恶意投诉诈骗|退款诈骗|空包流量诈骗|微信涉黄诈骗|"
     "微信放单诈骗|QQ群放诈骗|软件售卖诈骗|流量空包诈骗|辅助验证诈骗|垫付诈骗|app虚拟退款诈骗|闲鱼交易诈骗|其他诈骗"},
    {"骗子信息", K::TransparentLabel, -1, "分组框1", {376, 24, 88, 32}, "骗子具体信息："},
    {"编辑框详细信息", K::Edit, -1, "分组框1", {459, 24, 269, 29}, ""},
    {"透明标签2", K::TransparentLabel, -1, "分组框1", {456, 64, 272, 24}, "有电话填写电话，有地址填写地址，越详细越好！"},
    {"被骗经过", K::TransparentLabel, -1, "分组框1", {24, 112, 104, 32}, "被骗经过："},
    {"编辑框被骗经过", K::Edit, -1, "分组框1", {96, 80, 280, 96}, "", kMultiLine},
    {"被骗日期", K::TransparentLabel, -1, "分组框1", {453, 105, 104, 32}, "被骗日期："},
    {"日期框1", K::DateBox, -1, "分组框1", {526, 110, 152, 24}, ""},
    {"按钮1", K::Button, -1, "分组框1", {544, 157, 80, 32}, "提交"},
};

// The group box comes first so that it lies behind the controls that sit on the window.
constexpr ControlSpec kShopComplaintControls[] = {
    {"分组框1", K::GroupBox, -1, "", {8, 8, 768, 200}, "请填写真实信息"},
    {"透明标签1", K::TransparentLabel, -1, "", {40, 32, 88, 32}, "店铺名称："},
    {"编辑框名称", K::Edit, -1, "", {112, 32, 144, 32}, ""},
    {"透明标签2", K::TransparentLabel, -1, "", {272, 32, 88, 32}, "商品标题："},
    {"编辑框标题", K::Edit, -1, "", {333, 32, 144, 32}, ""},
    {"透明标签3", K::TransparentLabel, -1, "", {493, 32, 56, 32}, "商品链接："},
    {"编辑框链接", K::Edit, -1, "", {560, 32, 208, 32}, ""},
    {"透明标签4", K::TransparentLabel, -1, "", {16, 109, 88, 32}, "选择投诉类型："},
    {"组合框店铺类型", K::ComboBox, -1, "", {104, 112, 104, 28}, "销售假货|恶意辱骂客户|恶意删除评价"},
    {"透明标签5", K::TransparentLabel, -1, "", {272, 120, 64, 32}, "投诉原因："},
    {"编辑框原因", K::Edit, -1, "", {349, 96, 208, 88}, "", kMultiLine},
    {"店铺提交", K::Button, -1, "", {592, 120, 104, 40}, "提交"},
    {"透明标签6", K::TransparentLabel, -1, "", {160, 184, 384, 24}, "请真实本分的填写，让更多的人少上当，让无良卖家无处遁逃！"},
};

// windowSpec indexes this array directly by WindowId, so the rows must stay in the enum's order:
// Main, AccountReport, ShopComplaint. The name column is what windowByName matches, e.g.
// "ShopComplaintWindow". The place puts every window at 50,50 with its own width and height.
const WindowSpec kWindows[] = {
    {WindowId::Main, "MainWindow", "衡宇电商青隼综合信息查询系统V3.0", {50, 50, 856, 605}, kMainControls},
    {WindowId::AccountReport, "AccountReportWindow", "数据曝光采集窗口", {50, 50, 767, 302}, kAccountReportControls},
    {WindowId::ShopComplaint, "ShopComplaintWindow", "店铺投诉数据采集", {50, 50, 789, 241}, kShopComplaintControls},
};

// Captions of the main tab control's twelve pages in page order; the tab numbers in kMainControls
// index this array. The second field is a hint, set only on page 8.
constexpr TabSpec kTabs[] = {
    {"手机综合查询", ""}, {"直通车查询", ""},   {"关键词联想", ""},  {"信誉查询", ""},
    {"上下架查询", ""},   {"排名查询", ""},     {"评价下载", ""},    {"产品信息下载", ""},
    {"智能图析", "VIP功能"}, {"百万电商视频", ""}, {"账号315", ""}, {"店铺315", ""},
};

// Item captions of each popup menu in display order. kMenus holds spans over these arrays, so they
// must have static storage, as they do here.
constexpr std::string_view kRankMenu[] = {"打开商品", "导出全部信息"};
// "导出全部信息" is in both this menu and the rank menu, so an event for it is told apart only by the
// menu name.
constexpr std::string_view kPaidMenu[] = {"打开直通车商品", "导出全部信息"};
constexpr std::string_view kKeywordMenu[] = {"复制关键词", "复制标签"};
constexpr std::string_view kReviewMenu[] = {"评价复制"};
constexpr std::string_view kShopMenu[] = {"打开链接"};

// These names are what findMenu and the event table's menu field match. They need not equal a tab
// caption: this table has "直通车综合查询", while the tab is "直通车查询".
const MenuSpec kMenus[] = {
    {"手机综合查询", kRankMenu}, {"直通车综合查询", kPaidMenu}, {"关键词联想", kKeywordMenu},
    {"复制评价", kReviewMenu},   {"打开店铺", kShopMenu},
};

// Splits at every '|' and keeps empty pieces, so "a||b" gives three items and a trailing bar gives
// a last empty item. An empty text gives no items rather than one empty item. The views point into
// text, which must outlive them; the callers here pass static table text. For example,
// "一周|二周|三周|四周" gives four items.
std::vector<std::string_view> splitItems(std::string_view text) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        // When no bar is left, the rest of the text is the last piece; otherwise the piece runs up
        // to the bar. For "a|bc": start 0 finds the bar at 1 and gives "a", then start 2 finds
        // none and gives "bc".
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

}  // namespace

// Casts the id to its index, 0 to 2, and indexes kWindows with no check, so this is right only
// while kWindows follows the WindowId order.
const WindowSpec& windowSpec(WindowId id) { return kWindows[static_cast<int>(id)]; }

std::span<const WindowSpec> allWindows() { return kWindows; }

// Linear search by exact byte-wise name. "MainWindow" gives WindowId::Main, and any other spelling
// gives nullopt.
std::optional<WindowId> windowByName(std::string_view name) {
    for (const auto& window : kWindows)
        if (window.name == name) return window.id;
    return std::nullopt;
}

std::string_view windowName(WindowId id) { return windowSpec(id).name; }

// Searches only the given window's controls and returns the first match, as a pointer into the
// static table that stays valid for the run. Gives nullptr when that window has no such control.
const ControlSpec* findControl(WindowId window, std::string_view name) {
    for (const auto& control : windowSpec(window).controls)
        if (control.name == name) return &control;
    return nullptr;
}

std::span<const TabSpec> mainTabs() { return kTabs; }

std::span<const MenuSpec> popupMenus() { return kMenus; }

// Returns the first menu with exactly this name, or nullptr.
const MenuSpec* findMenu(std::string_view name) {
    for (const auto& menu : kMenus)
        if (menu.name == name) return &menu;
    return nullptr;
}

// Yields nothing for a control that is not a combo box, even if its text holds bars. Each item is
// copied into its own string: 组合框查询 gives 旺旺号, 微信号 and QQ账号.
std::vector<std::string> comboItems(const ControlSpec& control) {
    std::vector<std::string> items;
    if (control.kind != ControlKind::ComboBox) return items;
    for (auto item : splitItems(control.text)) items.emplace_back(item);
    return items;
}

// Returns no columns for a control that is not a list view. Each "|" piece becomes one column, in
// order.
std::vector<ColumnSpec> listColumns(const ControlSpec& control) {
    std::vector<ColumnSpec> columns;
    if (control.kind != ControlKind::ListView) return columns;
    for (auto column : splitItems(control.text)) {
        // rfind takes the last space, so a title may itself contain spaces. The text after that
        // space must be an integer, or std::stoi throws. For example, "累计评价 80" gives title 累计评价
        // and width 80, and "ID 0" gives a zero-width column.
        auto space = column.rfind(' ');
        columns.push_back({std::string(column.substr(0, space)), std::stoi(std::string(column.substr(space + 1)))});
    }
    return columns;
}

}  // namespace qingsun
