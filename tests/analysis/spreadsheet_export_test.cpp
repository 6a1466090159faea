// Exporting the ranking list: the clipboard text, the workbook read back, and what the user is told.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include <sys/stat.h>

#include "ui/desktop_open.h"
#include "ui/host_files.h"
#include "ui/sheet_table.h"
#include "ui/workbook_file.h"
#include "tests/support/controls_contract.h"
#include "tests/support/feature_context.h"
#include "tests/support/own_medium.h"

namespace qingsun::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kHeader = "排名\t标题\t销量\t累计评价\t店铺名称\t店铺类型\t一口价\t折后价\t商品ID\t发货地点\n";
// Without a program to open it the user is told where the written file is; a file that was
// written is never announced as an error.
ShownMessage noOpener(const fs::path& file) {
    return {"信息：", "此计算机还没来得及安装Excel软件！\n导出的文件在：" + file.string(), MessageIcon::Information};
}
const ShownMessage kHint{"友情提示！", "没有安装完整版的OFFICE导出后没有，右键复制到表格即可"};

// Reads a workbook back with Python's zip and XML readers: the cells of sheet 1 as lines of
// tab-separated texts (the shape of the clipboard text), then one line per distinct cell
// alignment, then the column widths.
std::string readWorkbook(const fs::path& file) {
    const char* script = R"PY(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
names = [s.find('m:t', ns).text or '' for s in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
xfs = ET.fromstring(z.read('xl/styles.xml')).find('m:cellXfs', ns).findall('m:xf', ns)
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
out, styles = [], set()
for row in sheet.find('m:sheetData', ns).findall('m:row', ns):
    cells = []
    for c in row.findall('m:c', ns):
        v = c.find('m:v', ns)
        cells.append(names[int(v.text)] if c.get('t') == 's' and v is not None else '')
        a = xfs[int(c.get('s', '0'))].find('m:alignment', ns)
        styles.add('align %s %s wrap=%s' % (a.get('horizontal'), a.get('vertical'), a.get('wrapText', '0')) if a is not None else 'align none')
    out.append('\t'.join(cells) + '\n')
sys.stdout.write(''.join(out))
for s in sorted(styles): sys.stdout.write(s + '\n')
sys.stdout.write('widths ' + ' '.join(c.get('width') for c in sheet.find('m:cols', ns).findall('m:col', ns)) + '\n')
)PY";
    const std::string scriptFile = makeTemporaryFolder("reader") + "/read_workbook.py";
    if (FILE* out = std::fopen(scriptFile.c_str(), "w")) {
        std::fputs(script, out);
        std::fclose(out);
    }
    std::string text;
    // The tests change PATH to hide or show the desktop opener; Python is found on the usual one.
    if (FILE* pipe = ::popen(("PATH=/usr/local/bin:/usr/bin:/bin python3 '" + scriptFile + "' '" + file.string() + "' 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// A folder holding a real program under the opener's name, so the desktop counts as able to open files.
std::string folderWithOpener() {
    const std::string folder = makeTemporaryFolder("bin");
    fs::create_symlink("/bin/true", folder + "/xdg-open");
    return folder;
}

std::vector<std::string> rankingRow(int n) {
    const std::string i = std::to_string(n);
    return {i, "连衣裙 第" + i + "款 夏季新款", "49" + i, n == 2 ? "车位" : "1" + i, "店铺" + i + "号",
            n % 2 ? "天猫" : "淘宝", "10" + i + ".00", "6" + i + ".50", "60000000010" + i, "浙江 杭州"};
}

class SpreadsheetExportTest : public ::testing::Test {
protected:
    FeatureContext ui;
    fs::path workbook() { return fs::path(ui.controls.programDirectory()) / "导出数据.xlsx"; }
    void exportList() { ASSERT_TRUE(ui.chooseMenuItem("手机综合查询", "导出全部信息")); }
    std::size_t filesInFolder() {
        return std::distance(fs::directory_iterator(ui.controls.programDirectory()), fs::directory_iterator());
    }
};

TEST_F(SpreadsheetExportTest, AnEmptyListExportsTheHeaderLineAlone) {
    exportList();
    EXPECT_EQ(ui.controls.clipboardText(), kHeader);
    EXPECT_THAT(readWorkbook(workbook()), ::testing::StartsWith(kHeader + "align center center wrap=0\n"));
    EXPECT_THAT(ui.messages(), ElementsAre(noOpener(workbook()), kHint));
    EXPECT_THAT(ui.opened(), IsEmpty());
}

TEST_F(SpreadsheetExportTest, ThreeRowsGiveFourLinesOnTheClipboardAndInTheWorkbook) {
    ui.fillList("超级列表框_排名", {rankingRow(1), rankingRow(2), rankingRow(3)});
    exportList();

    const std::string text = ui.controls.clipboardText();
    EXPECT_EQ(text, kHeader +
                        "1\t连衣裙 第1款 夏季新款\t491\t11\t店铺1号\t天猫\t101.00\t61.50\t600000000101\t浙江 杭州\n"
                        "2\t连衣裙 第2款 夏季新款\t492\t车位\t店铺2号\t淘宝\t102.00\t62.50\t600000000102\t浙江 杭州\n"
                        "3\t连衣裙 第3款 夏季新款\t493\t13\t店铺3号\t天猫\t103.00\t63.50\t600000000103\t浙江 杭州\n");
    // Every cell is centred both ways without wrapping. Widths fit the longest text of each
    // column (wide characters twice) plus one, as the file stores them: 22 for the titles.
    EXPECT_EQ(readWorkbook(workbook()), text + "align center center wrap=0\nwidths 5.7109375 22.7109375 "
                                               "5.7109375 9.7109375 9.7109375 9.7109375 7.7109375 7.7109375 "
                                               "13.7109375 10.7109375\n");
    EXPECT_EQ(filesInFolder(), 1u) << "no temporary file is left behind";
}

TEST_F(SpreadsheetExportTest, ASecondExportReplacesTheSameFile) {
    ui.fillList("超级列表框_排名", {rankingRow(1), rankingRow(2)});
    exportList();
    ui.fillList("超级列表框_排名", {rankingRow(3)});
    exportList();
    EXPECT_THAT(readWorkbook(workbook()), ::testing::StartsWith(kHeader + ui.controls.clipboardText().substr(kHeader.size())));
    EXPECT_EQ(ui.controls.clipboardText().substr(kHeader.size()),
              "3\t连衣裙 第3款 夏季新款\t493\t13\t店铺3号\t天猫\t103.00\t63.50\t600000000103\t浙江 杭州\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(SpreadsheetExportTest, WithADesktopOpenerTheWorkbookIsOpenedAndOnlyTheHintShown) {
    ui.controls.setCanOpenFiles(true);
    ui.fillList("超级列表框_排名", {rankingRow(1)});
    exportList();
    EXPECT_THAT(ui.opened(), ElementsAre(fileUrl(workbook().string())));
    EXPECT_THAT(ui.messages(), ElementsAre(kHint));
}

// Titles are other sellers' text: each pastes as one row of its own cells, and none as a formula.
TEST_F(SpreadsheetExportTest, TheClipboardTextKeepsEveryTitleInItsCellAndRunsNoFormula) {
    const struct {
        std::string title;
        std::string cell;
    } cases[] = {
        {"连衣裙\t夏季新款", "连衣裙 夏季新款"},
        {"连衣裙\n夏季\r\n新款", "连衣裙 夏季  新款"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+cmd", "'+1+cmd"},
        {"-2+3", "'-2+3"},
        {"@SUM(1)", "'@SUM(1)"},
        {"-12.50", "-12.50"},  // a plain number stays one
        {"a=b", "a=b"},
    };
    std::vector<std::vector<std::string>> rows;
    for (const auto& one : cases) {
        rows.push_back(rankingRow(static_cast<int>(rows.size()) + 1));
        rows.back()[1] = one.title;
    }
    ui.fillList("超级列表框_排名", rows);
    exportList();
    std::vector<std::string> lines;
    std::istringstream text(ui.controls.clipboardText());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), std::size(cases) + 1) << "one line per row";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].title);
        std::vector<std::string> cells;
        std::istringstream line(lines[i + 1]);
        for (std::string cell; std::getline(line, cell, '\t');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells[1], cases[i].cell);
        EXPECT_EQ(cells[8], rows[i][8]) << "the columns after the title stay in place";
    }
}

// The name is taken by something that is no file: it is neither written into nor replaced.
TEST_F(SpreadsheetExportTest, AWorkbookThatCannotBeWrittenIsNotOpenedButTheClipboardIsFilled) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> take;
        fs::file_type stays;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& name) { fs::create_directory(name); }, fs::file_type::directory},
        {"a fifo", [](const fs::path& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); }, fs::file_type::fifo},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        FeatureContext fresh;
        const fs::path folder = fresh.controls.programDirectory();
        const fs::path target = folder / "导出数据.xlsx";
        fresh.controls.setCanOpenFiles(true);
        one.take(target);
        fresh.fillList("超级列表框_排名", {rankingRow(1)});
        ASSERT_TRUE(fresh.chooseMenuItem("手机综合查询", "导出全部信息"));
        const auto messages = fresh.messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].title, "运行错误");
        EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        EXPECT_THAT(messages[0].text, ::testing::StartsWith("导出文件没能写入：" + target.string() + ": "))
            << "the reason, naming the file";
        EXPECT_THAT(messages[0].text, ::testing::HasSubstr("不是普通文件"));
        EXPECT_EQ(messages[1], kHint);
        EXPECT_THAT(fresh.opened(), IsEmpty());
        EXPECT_THAT(fresh.controls.clipboardText(), ::testing::EndsWith("600000000101\t浙江 杭州\n"));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "the failed attempt leaves nothing behind";
        EXPECT_EQ(fs::symlink_status(target).type(), one.stays);
    }
}

// A configured output folder that does not exist yet is made, and the workbook lands there;
// one that cannot be made is named to the user once, never swapped for another folder.
TEST(SpreadsheetExportFolderTest, TheConfiguredFolderIsCreatedOrItsFailureNamed) {
    Config config;
    config.output.dir = makeTemporaryFolder("output") + "/新建/导出";
    FeatureContext made(config);
    ASSERT_TRUE(made.chooseMenuItem("手机综合查询", "导出全部信息"));
    EXPECT_TRUE(fs::is_regular_file(config.output.dir + "/导出数据.xlsx"));

    const std::string blocker = makeTemporaryFolder("output") + "/file";
    std::fclose(std::fopen(blocker.c_str(), "w"));
    config.output.dir = blocker + "/导出";
    FeatureContext blocked(config);
    ASSERT_TRUE(blocked.chooseMenuItem("手机综合查询", "导出全部信息"));
    ASSERT_TRUE(blocked.chooseMenuItem("手机综合查询", "导出全部信息"));
    const auto messages = blocked.messages();
    const auto named = std::count_if(messages.begin(), messages.end(), [&](const ShownMessage& message) {
        return message.text.starts_with("无法创建输出文件夹 " + config.output.dir);
    });
    EXPECT_EQ(named, 1) << "told once";
}

// A medium that refuses the workbook is named by what the system said (a full disk, a
// read-only medium), not by the archive writer's generic code, and nothing is left on it.
TEST(WorkbookMediumTest, AWorkbookThatTheMediumRefusesNamesTheSystemsReason) {
    struct Case {
        const char* name;
        std::function<bool(OwnMedium&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk", [](OwnMedium& medium) { medium.fill(); return true; }, "No space left on device"},
        {"a read-only medium", [](OwnMedium& medium) { return medium.makeReadOnly(); }, "Read-only file system"},
    };
    SheetTable table{{"排名", "标题"}, {}};
    for (int n = 0; n < 200; ++n) table.rows.push_back({std::to_string(n), "连衣裙 第" + std::to_string(n) + "款"});
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        OwnMedium medium("256k");
        if (!medium.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << medium.why();
        ASSERT_TRUE(one.spoil(medium));
        const auto before = std::distance(fs::directory_iterator(medium.folder()), fs::directory_iterator());
        const std::string target = medium.folder() + "/导出数据.xlsx";
        const FileWrite written = writeWorkbook(target, table);
        EXPECT_FALSE(written.ok);
        EXPECT_THAT(written.error, ::testing::StartsWith(target + ": "));
        EXPECT_THAT(written.error, ::testing::HasSubstr(one.reason));
        EXPECT_THAT(written.error, ::testing::Not(::testing::HasSubstr("ZIP")));
        EXPECT_EQ(std::distance(fs::directory_iterator(medium.folder()), fs::directory_iterator()), before)
            << "nothing is left beside the target";
    }
}

// With nothing writable, neither beside the program nor where its data folder would be made,
// the folder and the workbook both name the read-only medium instead of a missing folder.
TEST(WorkbookMediumTest, WithNothingWritableTheReadOnlyMediumIsNamed) {
    OwnMedium medium("64k");
    if (!medium.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << medium.why();
    ASSERT_TRUE(medium.makeReadOnly());
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (medium.folder() + "/data").c_str(), 1);
    const OutputFolder chosen = chooseOutputFolder("", medium.folder());
    if (before) ::setenv("XDG_DATA_HOME", before->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(chosen.path, medium.folder() + "/data/qingsun");
    EXPECT_THAT(chosen.error, ::testing::HasSubstr("无法创建输出文件夹 " + chosen.path));
    EXPECT_THAT(chosen.error, ::testing::HasSubstr("Read-only file system"));
    const FileWrite written = writeWorkbook(chosen.path + "/导出数据.xlsx", SheetTable{{"排名"}, {{"1"}}});
    EXPECT_FALSE(written.ok);
    EXPECT_THAT(written.error, ::testing::HasSubstr("Read-only file system"));
    EXPECT_THAT(written.error, ::testing::Not(::testing::HasSubstr("No such file")));
}

TEST(SheetTableTest, ColumnWidthsCountWideCharactersTwiceAndStayWithinTheLimit) {
    SheetTable table{{"排名", "ID", "空"}, {{"1", "600000000101", ""}, {std::string(300, 'x'), "", ""}}};
    EXPECT_EQ(fittedColumnWidth(table, 0), 255);
    EXPECT_EQ(fittedColumnWidth(table, 1), 13);
    EXPECT_EQ(fittedColumnWidth(table, 2), 3) << "the title alone";
    EXPECT_EQ(fittedColumnWidth(SheetTable{{""}, {}}, 0), 8.43);
    EXPECT_EQ(sheetText(table), "排名\tID\t空\n1\t600000000101\t\n" + std::string(300, 'x') + "\t\t\n");
}

TEST(DesktopOpenTest, ProgramsAreFoundOnlyAsExecutableFilesOnThePath) {
    const std::string bin = folderWithOpener();
    const std::string plain = makeTemporaryFolder("plain");
    fs::create_directory(plain + "/xdg-open");  // a folder of that name is no program
    EXPECT_TRUE(findExecutable("xdg-open", plain + "::" + bin));
    EXPECT_FALSE(findExecutable("xdg-open", plain));
    EXPECT_FALSE(findExecutable("xdg-open", ""));
    EXPECT_FALSE(findExecutable("../bin/xdg-open", bin));
    EXPECT_EQ(fileUrl("/home/用户/a b#1?%.xlsx"), "file:///home/用户/a%20b%231%3F%25.xlsx");
}

}  // namespace
}  // namespace qingsun::testing
