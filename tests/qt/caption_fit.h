/*
 * captionFaults walks the controls the catalogue lists for a window, finds each one in the built
 * window and passes it, by widget type, to a check that works out the rectangle the style gives
 * its text. Each check ends in checkOneLine, which compares the font's measurements with that
 * rectangle and appends a describeFit line to one fault list passed by reference, so a single pass
 * gathers every fault. Widgets of other types are passed over. The main window also gets the
 * weekday heading check. Sizes are read from the widgets' current geometry, so results follow the
 * window's present size.
 */
#pragma once

// Measures every caption of a built window against its box with the font it is drawn in, so
// that a caption that wraps mid-word, is cut off or is covered is named. Shared by the tests
// that build real windows.

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/qt/window_builder.h"
#include "ui/catalogue.h"

namespace qingsun::testing {

// Formats one fault; for example, 按钮1 with caption 获取 needing 40x14 in a 30x20 box gives: 按钮1 "获取"
// needs 40x14, has 30x20.
inline std::string describeFit(std::string_view control, const QString& caption, int needWidth, int needHeight,
                               const QRect& box) {
    return std::string(control) + " \"" + caption.toStdString() + "\" needs " + std::to_string(needWidth) + "x" +
           std::to_string(needHeight) + ", has " + std::to_string(box.width()) + "x" + std::to_string(box.height());
}

// A caption holds on one line of its box: its advance fits the width and its ink the height.
inline void checkOneLine(std::vector<std::string>& faults, std::string_view control, const QString& caption,
                         const QFontMetrics& metrics, const QRect& box) {
    // A blank or whitespace-only caption draws nothing, so it cannot overflow and is not measured.
    if (caption.trimmed().isEmpty()) return;
    const int width = metrics.horizontalAdvance(caption);
    // Height is the tight ink box, which is smaller than the font's line height, so a box only as
    // tall as the glyphs still passes, while width uses the full advance.
    const int height = metrics.tightBoundingRect(caption).height();
    // Either dimension alone is a fault: an advance of 120 in a 100-wide box fails even when the
    // height fits.
    if (width > box.width() || height > box.height())
        faults.push_back(describeFit(control, caption, width, height, box));
}

inline void checkLabel(std::vector<std::string>& faults, std::string_view control, const QLabel& label) {
    // contentsRect leaves out the label's frame and margins, the area the text is drawn in.
    checkOneLine(faults, control, label.text(), label.fontMetrics(), label.contentsRect());
}

inline void checkButton(std::vector<std::string>& faults, std::string_view control, const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // The option is filled the way painting would fill it, so the style returns the contents area
    // inside the bevel and padding, not the whole button.
    const QRect box = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    checkOneLine(faults, control, button.text(), button.fontMetrics(), box);
}

inline void checkCombo(std::vector<std::string>& faults, std::string_view control, const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    // Every item is measured against the edit field, the area that shows whichever item is
    // selected, and the item's index is added to the control name.
    const QRect box = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    for (int i = 0; i < combo.count(); ++i)
        checkOneLine(faults, std::string(control) + "[" + std::to_string(i) + "]", combo.itemText(i),
                     combo.fontMetrics(), box);
}

// The title fits the space the frame leaves it, and no control of the group covers it.
inline void checkGroup(std::vector<std::string>& faults, std::string_view control, const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    if (group.title().isEmpty()) return;
    // The title box runs from the label's left edge to the group's right edge, with the style's
    // label height, so a title may use the full remaining width.
    checkOneLine(faults, control, group.title(), group.fontMetrics(),
                 QRect(title.topLeft(), QSize(group.width() - title.left(), title.height())));
    // Only direct children that would be visible count, and any overlap with the style's title
    // rectangle, however small, is a fault.
    for (const QWidget* child : group.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&group) && child->geometry().intersects(title))
            faults.push_back(std::string(control) + " \"" + group.title().toStdString() + "\" is covered by " +
                             child->objectName().toStdString());
}

inline void checkColumns(std::vector<std::string>& faults, std::string_view control, const QTreeWidget& list) {
    const QHeaderView* header = list.header();
    // What the header draws around a title, on each side.
    const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString title = list.headerItem()->text(i);
        // Only the size matters to checkOneLine, so the box sits at the origin with the full
        // header height.
        const QRect box(0, 0, header->sectionSize(i) - padding, header->height());
        checkOneLine(faults, std::string(control) + " column " + std::to_string(i), title, header->fontMetrics(), box);
    }
}

// Every tab shows its whole caption within the bar.
inline void checkTabs(std::vector<std::string>& faults, std::string_view control, const QTabWidget& tabs) {
    const QTabBar* bar = tabs.tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        // right() is width minus one, so a tab ending on the widget's last pixel passes and one
        // reaching its width fails.
        if (tab.right() >= tabs.width())
            faults.push_back(std::string(control) + " tab " + std::to_string(i) + " \"" + bar->tabText(i).toStdString() +
                             "\" runs past the bar");
        checkOneLine(faults, std::string(control) + " tab " + std::to_string(i), bar->tabText(i), bar->fontMetrics(),
                     tab);
    }
}

// The day names of the weekday heading each stand over their column of input boxes.
inline void checkWeekdayHeading(std::vector<std::string>& faults, const BuiltWindow& window) {
    const auto* heading = qobject_cast<const QLabel*>(window.find("透明标签14"));
    if (!heading) return;
    const QString text = heading->text();
    const QFontMetrics metrics = heading->fontMetrics();
    int day = 0;
    // Each day name is taken as the two characters starting at a match of the searched character,
    // so the next search resumes two characters on; at most seven names are paired with boxes
    // bjk1_z1 to bjk1_z7 in order.
    for (int at = text.indexOf(QChar(0x5468)); at >= 0 && day < 7; at = text.indexOf(QChar(0x5468), at + 2), ++day) {
        // The name's left edge is the heading's x, plus its contents inset, plus the advance of
        // all text before the name.
        const int left = heading->x() + heading->contentsRect().left() + metrics.horizontalAdvance(text.left(at));
        const int right = left + metrics.horizontalAdvance(text.mid(at, 2));
        const QWidget* box = window.find("bjk1_z" + std::to_string(day + 1));
        // A missing box skips that day; otherwise the name must lie wholly within the box, e.g. a
        // name spanning 300..324 over a box spanning 296..340 passes.
        if (box && (left < box->x() || right > box->x() + box->width()))
            faults.push_back("透明标签14 \"" + text.mid(at, 2).toStdString() + "\" spans " + std::to_string(left) + ".." +
                             std::to_string(right) + ", its boxes " + std::to_string(box->x()) + ".." +
                             std::to_string(box->x() + box->width()));
    }
}

// Every caption of the window that does not fit its box, one line each naming the control.
inline std::vector<std::string> captionFaults(const BuiltWindow& window) {
    std::vector<std::string> faults;
    for (const ControlEntry& entry : windowEntry(window.id).controls) {
        QWidget* widget = window.find(entry.name);
        // A catalogue control absent from the built window is itself a fault, and nothing more is
        // checked for it.
        if (!widget) {
            faults.push_back(std::string(entry.name) + " was not built");
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            checkLabel(faults, entry.name, *label);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            checkButton(faults, entry.name, *button);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            checkCombo(faults, entry.name, *combo);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            checkGroup(faults, entry.name, *group);
        } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
            checkColumns(faults, entry.name, *list);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            checkTabs(faults, entry.name, *tabs);
        }
    }
    // The weekday heading is checked only for the main window.
    if (window.id == WindowId::Main) checkWeekdayHeading(faults, window);
    return faults;
}

}  // namespace qingsun::testing
