// Text that servers and configuration files chose, as the program prints it: a dumped label or
// list, a configuration error and the configuration in effect never carry a raw control, a
// right-to-left override or a line break that would split a row.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/controls_contract.h"
#include "tests/support/double_process.h"
#include "tests/support/program_run.h"
#include "text/code_page.h"

namespace qingsun::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Hostile texts a server may send, with what each dump prints for them.
struct Hostile {
    std::string_view text;
    const char* tsv;   // a TSV cell, and a text dump on one line
    const char* csv;   // a CSV cell
    const char* json;  // a JSON string, quotes left out
};

const Hostile kHostile[] = {
    {"红\x1b[2J\x1b]0;title\x07字", "红\\x1b[2J\\x1b]0;title\\x07字", "红\\x1b[2J\\x1b]0;title\\x07字",
     "红\\u001b[2J\\u001b]0;title\\u0007字"},
    {"价格\xE2\x80\xAE" "001\xE2\x80\xAC", "价格\\u202e001\\u202c", "价格\\u202e001\\u202c", "价格\\u202e001\\u202c"},
    {"隔\xE2\x81\xA6离\xE2\x81\xA7双\xE2\x81\xA8向\xE2\x81\xA9", "隔\\u2066离\\u2067双\\u2068向\\u2069",
     "隔\\u2066离\\u2067双\\u2068向\\u2069", "隔\\u2066离\\u2067双\\u2068向\\u2069"},
    {"下一行\xC2\x85\xC2\x9B" "31m", "下一行\\u0085\\u009b31m", "下一行\\u0085\\u009b31m", "下一行\\u0085\\u009b31m"},
    {"零\x01\x7f", "零\\x01\\x7f", "零\\x01\\x7f", "零\\u0001\\u007f"},
    {std::string_view("空\0字", 7), "空\\x00字", "空\\x00字", "空\\u0000字"},
    {"回\r车", "回\\r车", "回\\r车", "回\\r车"},
    // Tabs and line feeds split no row: escaped in TSV; in CSV, where a tab is no separator,
    // a line feed is quoted.
    {"制表\t符", "制表\\t符", "制表\t符", "制表\\t符"},
    {"换\n行", "换\\n行", "\"换\n行\"", "换\\n行"},
    // A backslash of the text is told apart from an escape.
    {"C:\\temp\\x1b", "C:\\\\temp\\\\x1b", "C:\\temp\\x1b", "C:\\\\temp\\\\x1b"},
    {"连衣裙 夏季新款", "连衣裙 夏季新款", "连衣裙 夏季新款", "连衣裙 夏季新款"},
};

bool holdsRawControl(const std::string& text, bool keepLines) {
    for (unsigned char c : text)
        if ((c < 0x20 && !(keepLines && (c == '\t' || c == '\n'))) || c == 0x7f) return true;
    for (const char* hidden : {"\xE2\x80\xAE", "\xE2\x80\xAC", "\xE2\x81\xA6", "\xE2\x81\xA9", "\xC2\x85", "\xC2\x9B"})
        if (text.find(hidden) != std::string::npos) return true;
    return false;
}

class PrintedTextTest : public DoubleTest {
protected:
    ProgramRun run(std::vector<std::string> actions) const {
        actions.insert(actions.begin(), {"--headless", "--config", service().configFile().string()});
        return runProgram(actions);
    }
};

TEST_F(PrintedTextTest, ASuggestionListDumpsEachHostileTitleInItsOwnCell) {
    std::string answer = "jsonp2122({\"result\":[";
    for (std::size_t i = 0; i < std::size(kHostile); ++i)
        answer += std::string(i ? "," : "") + "[\"" + std::string(kHostile[i].text) + "\",\"" + std::to_string(i + 1) + "\"]";
    answer += "]})";
    FaultOptions fault;
    fault.site = "suggest";
    fault.body = answer;
    service().setFault("/sug", "body", fault);

    const std::vector<std::string> search{"--set", "编辑框1=连衣裙", "--click", "按钮搜索", "--wait"};
    for (const char* format : {"tsv", "csv", "json"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> actions = search;
        actions.insert(actions.end(), {"--dump", std::string("超级列表框关键词1=") + format});
        const ProgramRun result = run(actions);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string_view name(format);
        // Tabs and line feeds of the table's own layout aside.
        EXPECT_FALSE(holdsRawControl(result.out, true)) << result.out;
        std::string expected;
        for (std::size_t i = 0; i < std::size(kHostile); ++i) {
            const std::string row = std::to_string(i + 1);
            if (name == "tsv") expected += row + "\t" + kHostile[i].tsv + "\t" + row + "\n";
            if (name == "csv") expected += row + "," + kHostile[i].csv + "," + row + "\n";
            if (name == "json") expected += std::string(i ? "," : "") + "[\"" + row + "\",\"" + kHostile[i].json + "\",\"" + row + "\"]";
        }
        if (name == "json") {
            EXPECT_THAT(result.out, HasSubstr("\"rows\":[" + expected + "]}\n"));
        } else {
            // The title row first, then one line per suggestion.
            ASSERT_NE(result.out.find('\n'), std::string::npos);
            EXPECT_EQ(result.out.substr(result.out.find('\n') + 1), expected);
        }
    }
}

TEST_F(PrintedTextTest, TheMakersNoticeKeepsItsLinesAndLosesItsControls) {
    FaultOptions fault;
    fault.site = "maker";
    fault.body = utf8ToGbk("公告\x1b[2J\x07第一行\r\n\t第二行：\x1b]0;升级\x07\n");
    service().setFault("/yz/nr.txt", "body", fault);
    const ProgramRun notice = run({"--dump", "透明标签_版权"});
    EXPECT_EQ(notice.exitCode, 0) << notice.err;
    EXPECT_EQ(notice.out, "公告\\x1b[2J\\x07第一行\r\n\t第二行：\\x1b]0;升级\\x07\n\n");

    // Typed text is dumped the same way, which reaches the characters GBK cannot carry.
    for (const Hostile& hostile : kHostile) {
        if (hostile.text.find('\0') != std::string_view::npos) continue;  // no argument holds it
        const ProgramRun typed = run({"--set", "编辑框_关键词=" + std::string(hostile.text), "--dump", "编辑框_关键词"});
        EXPECT_EQ(typed.exitCode, 0) << typed.err;
        EXPECT_FALSE(holdsRawControl(typed.out, true)) << typed.out;
        // Only the line breaks and tabs of the text itself are kept.
        if (hostile.text.find_first_of("\t\n\\") == std::string_view::npos) {
            EXPECT_EQ(typed.out, std::string(hostile.tsv) + "\n");
        }
    }
}

TEST_F(PrintedTextTest, ConfigurationErrorsAndThePrintedConfigurationEscapeControls) {
    const std::filesystem::path folder =
        std::filesystem::path(makeTemporaryFolder("printed")) / "配置\x1b[2J\xE2\x80\xAE" "lmth.exe\xC2\x85";
    std::filesystem::create_directories(folder);
    const std::string escapedFolder = "配置\\x1b[2J\\u202elmth.exe\\u0085";
    const std::string file = (folder / "qingsun.toml").string();

    // A host holding a path is refused; the line quoted under the error is escaped.
    std::ofstream(file) << "[hosts]\nsearch = \"s\xE2\x80\xAE\xE2\x81\xA6/\x1b[31m\xC2\x9B" "\"\n";
    const ProgramRun refused = runProgram({"--print-config", "--config", file});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_FALSE(holdsRawControl(refused.err, true)) << refused.err;
    EXPECT_THAT(refused.err, HasSubstr(escapedFolder));
    EXPECT_THAT(refused.err, HasSubstr("2 | search = \"s\\u202e\\u2066/\\x1b[31m\\u009b\""));

    std::ofstream(file, std::ios::trunc) << "[hosts]\nsearch = \"s\xE2\x80\xAE\xE2\x81\xA9.example\xC2\x85\"\n";
    const ProgramRun printed = runProgram({"--print-config", "--config", file});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_FALSE(holdsRawControl(printed.out, true)) << printed.out;
    EXPECT_THAT(printed.out, HasSubstr("search = \"s\\u202e\\u2069.example\\u0085\"  # " ));
    EXPECT_THAT(printed.out, HasSubstr(escapedFolder + "/qingsun.toml"));
    EXPECT_THAT(printed.out, Not(HasSubstr("\xE2\x80\xAE")));
}

}  // namespace
}  // namespace qingsun::testing
