// Tab 9: the shared video list against a private copy of the video database.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/community/community_fixture.h"

namespace qingsun::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VideoResourcesTest : public CommunityUiTest {
protected:
    // fetch() clicks 按钮5 on the main window, which fills 超级列表框2 from the copy's sfst table.
    void fetch() { raise(WindowId::Main, "按钮5", EventKind::Click); }
    // Shows 进度条1 as "position/maximum", so a bar that ended full over 300 rows reads "300/300".
    std::string progress() {
        const auto bar = controls().snapshot(mainControl("进度条1"));
        return std::to_string(bar.progressPosition) + "/" + std::to_string(bar.progressMaximum);
    }
};

TEST_F(VideoResourcesTest, EveryRowIsListedWithoutACapAndTheBarEndsFull) {
    // Read straight from the private copy, in the list's column order after the hidden ID, so
    // stored[i] is the row the list shows at index i.
    const Rows stored = copy->rows("sfst", "id,biaoti,lianjie,mima,gxsj");
    // A second click must replace the list rather than append to it: still 300 rows, numbered from
    // 1 again.
    for (int click = 0; click < 2; ++click) {
        fetch();
        const auto rows = ui().rows("超级列表框2");
        ASSERT_EQ(rows.size(), 300u);
        EXPECT_EQ(column("超级列表框2", 0), cellsOf(stored, 0)) << "the hidden ID column";
        EXPECT_EQ(column("超级列表框2", 1), numbered(300)) << "numbers start at 1 on every click";
        // The first, eighth and last rows are sampled, and row 299 must carry the number "300"; a
        // NULL column shows as an empty cell, hence value_or("").
        for (const int row : {0, 7, 299})
            EXPECT_THAT(rows[row], ElementsAre(*stored[row][0], std::to_string(row + 1), stored[row][1].value_or(""),
                                               stored[row][2].value_or(""), stored[row][3].value_or(""),
                                               stored[row][4].value_or("")));
        EXPECT_EQ(progress(), "300/300");
    }
    // Column 4 is mima: after the hidden ID, the row number, biaoti and lianjie.
    const auto passwords = column("超级列表框2", 4);
    EXPECT_EQ(std::count(passwords.begin(), passwords.end(), ""), 3) << "the passwords that are NULL";
    // The image counter of tab 7 is not the video count's.
    EXPECT_EQ(ui().controls.getText(mainControl("标签1")), "主  图：0/0");
    EXPECT_THAT(newMessages(), IsEmpty());
}

TEST_F(VideoResourcesTest, AnEmptyTableOnlySaysSoAndKeepsTheList) {
    // One stale row and a 5/5 bar are set beforehand, so the test can see that an empty table
    // touches neither.
    ui().fillList("超级列表框2", {{"9", "1", "旧的"}});
    controls().setProgressRange(mainControl("进度条1"), 5);
    controls().setProgressPosition(mainControl("进度条1"), 5);
    copy->admin.run("DELETE FROM " + copy->table("sfst"));
    fetch();
    // The message's title and text are joined by "|", and no other message is shown.
    EXPECT_THAT(newMessages(), ElementsAre("信息：|表中无数据！"));
    EXPECT_THAT(column("超级列表框2", 2), ElementsAre("旧的"));
    EXPECT_EQ(progress(), "5/5");
}

}  // namespace
}  // namespace qingsun::testing
