/*
 * Gives each community test a FeatureContext built from the private copy's configuration, plus
 * helpers that change a control through InMemoryControls and then dispatch the event a window
 * would get for that change. Every event goes through raise, which clears any pending stop request
 * first, so a stop left over from one step cannot end the next action. newMessages keeps a cursor
 * into the shown messages, so each call returns only what appeared since the previous call. The
 * two free helpers turn list rows and administrator rows into plain string columns for comparison.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/events.h"
#include "tests/support/community_database.h"
#include "tests/support/feature_context.h"

namespace qingsun::testing {

// The three windows, short, as the community tests name them everywhere.
inline constexpr WindowId M = WindowId::Main;
inline constexpr WindowId R = WindowId::AccountReport;
inline constexpr WindowId S = WindowId::ShopComplaint;

// The community tabs and entry windows in memory against a private copy of the databases.
class CommunityUiTest : public CommunityTest {
protected:
    void SetUp() override {
        CommunityTest::SetUp();
        // ui_ is built only when a copy exists, and every helper below reaches the windows through
        // it.
        if (copy) ui_ = std::make_unique<FeatureContext>(config());
    }

    FeatureContext& ui() { return *ui_; }
    InMemoryControls& controls() { return ui_->controls; }

    void raise(WindowId window, std::string_view source, EventKind event) {
        // A stop request still pending from an earlier wait would otherwise end this action as
        // soon as it started.
        controls().clearStop();
        dispatchEvent(ui_->context, window, source, event);
    }
    void set(WindowId window, std::string_view control, std::string_view text) {
        controls().setText(namedControl(window, control), text);
    }
    void select(WindowId window, std::string_view combo, int item) {
        // The item is chosen before the event is raised, so the handler reads the new selection.
        controls().selectItem(namedControl(window, combo), item);
        raise(window, combo, EventKind::SelectionChanged);
    }
    void enterTab(int tab) {
        controls().selectTab(tab);
        raise(WindowId::Main, "高级选择夹1", EventKind::TabChanged);
    }
    void openWindow(WindowId window) {
        // Only AccountReport maps to its own button; any other window opens the shop complaint
        // window.
        raise(WindowId::Main, window == WindowId::AccountReport ? "按钮_曝光" : "按钮店铺曝光", EventKind::Click);
    }
    void chooseFraudDate(DateTime date) {
        controls().setDate(namedControl(WindowId::AccountReport, "日期框1"), date);
        raise(WindowId::AccountReport, "日期框1", EventKind::DateChanged);
    }
    std::string text(WindowId window, std::string_view control) {
        return controls().getText(namedControl(window, control));
    }
    std::vector<std::string> column(std::string_view list, int index) {
        std::vector<std::string> cells;
        // at throws when a row is shorter than index, so a missing column fails the test instead
        // of reading past the row.
        for (const auto& row : ui_->rows(list)) cells.push_back(row.at(index));
        return cells;
    }
    // The messages shown since the last call, as "title|text".
    std::vector<std::string> newMessages() {
        std::vector<std::string> fresh;
        const auto all = ui_->messages();
        // Example: three messages on the first call return all three and set the cursor to 3; if
        // two more appear, the next call returns just those two.
        for (std::size_t i = seenMessages_; i < all.size(); ++i) fresh.push_back(all[i].title + "|" + all[i].text);
        seenMessages_ = all.size();
        return fresh;
    }

private:
    std::unique_ptr<FeatureContext> ui_;
    std::size_t seenMessages_ = 0;
};

// numbered(3) gives "1", "2", "3", the serial column a listing shows; a count of zero or less
// gives an empty vector.
inline std::vector<std::string> numbered(int count) {
    std::vector<std::string> numbers;
    for (int n = 1; n <= count; ++n) numbers.push_back(std::to_string(n));
    return numbers;
}

// A column of the administrator's rows, NULL as "".
inline std::vector<std::string> cellsOf(const Rows& rows, std::size_t index) {
    std::vector<std::string> cells;
    // at throws on a short row, and value_or turns a NULL cell into "".
    for (const auto& row : rows) cells.push_back(row.at(index).value_or(""));
    return cells;
}

}  // namespace qingsun::testing
