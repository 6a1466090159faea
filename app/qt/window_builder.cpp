#include "app/qt/window_builder.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <QApplication>
#include <QEvent>

#include <cmath>
#include <functional>
#include <utility>

#include "app/qt/picture_box.h"
#include "app/qt/chart_box.h"
#include "app/qt/full_text_tips.h"

namespace qingsun {

namespace {

using K = ControlKind;

// A page of the tab control that fills itself the first time it is shown.
class LazyPage : public QWidget {
public:
    explicit LazyPage(std::function<void()> build) : build_(std::move(build)) {}

protected:
    void showEvent(QShowEvent* event) override {
        if (build_) std::exchange(build_, {})();
        QWidget::showEvent(event);
    }

private:
    std::function<void()> build_;
};

// Lays the window out again whenever its size changes.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* window, std::function<void()> resized) : QObject(window), resized_(std::move(resized)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == parent()) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

// Qt sizes header sections for the bold face of a highlighted section, which these lists never
// show; measuring with the face they do show spares loading a second CJK font (megabytes).
class PlainHeader : public QHeaderView {
public:
    explicit PlainHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        // What a tree view gives its own header.
        setSectionsMovable(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        option.text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

QTreeWidget* makeListView(const ControlEntry& entry, QWidget* parent) {
    auto* list = new TippedList(parent);
    list->setHeader(new PlainHeader(list));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->header()->setStretchLastSection(false);
    const auto columns = listColumns(entry);
    QStringList titles;
    for (const auto& column : columns) titles << toQString(column.title);
    list->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        list->setColumnWidth(i, columns[i].width);
        if (columns[i].width == 0) list->setColumnHidden(i, true);  // a key column nobody sees
    }
    return list;
}

// A page of the tab control is built by `buildPage` when it is first shown.
QWidget* makeControl(const ControlEntry& entry, QWidget* parent, WindowId window, const EventSink& sink,
                     const std::function<void(int tab)>& buildPage) {
    const std::string name(entry.name);
    const QString text = toQString(entry.text);
    switch (entry.kind) {
    case K::Button: {
        auto* button = new QPushButton(text, parent);
        QObject::connect(button, &QPushButton::clicked, button, [=] { sink(window, name, EventKind::Click, {}); });
        return button;
    }
    case K::Edit:
        if (entry.flags & kMultiLine) {
            auto* edit = new QPlainTextEdit(parent);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return edit;
        }
        return new QLineEdit(parent);
    case K::TransparentLabel:
    case K::Label: {
        auto* label = new CaptionLabel(text, parent);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TranslucentBackground, entry.kind == K::TransparentLabel);
        return label;
    }
    case K::ComboBox: {
        auto* combo = new QComboBox(parent);
        for (const auto& item : comboItems(entry)) combo->addItem(toQString(item));
        combo->setCurrentIndex((entry.flags & kNoInitialSelection) ? -1 : 0);
        // A change of selection, not every pick: picking the item already shown (which the
        // combo reports as `activated`) must not run the handler again, since the chart's
        // period handler empties all 28 boxes.
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                         [=] { sink(window, name, EventKind::SelectionChanged, {}); });
        return combo;
    }
    case K::ListView: {
        auto* list = makeListView(entry, parent);
        QObject::connect(list, &QTreeWidget::customContextMenuRequested, list, [=](const QPoint& point) {
            // A right click on a row makes it the current row, as in any report list.
            if (QTreeWidgetItem* item = list->itemAt(point)) {
                list->clearSelection();
                list->setCurrentItem(item);
                item->setSelected(true);
            }
            sink(window, name, EventKind::RightClick, {});
        });
        // Only the user's pick: rows a handler selects or refills raise nothing.
        QObject::connect(list, &QTreeWidget::itemClicked, list,
                         [=] { sink(window, name, EventKind::SelectionChanged, {}); });
        return list;
    }
    case K::GroupBox: {
        // The caption sits on the frame's top line, so controls placed 12 pixels down stay clear of it.
        auto* group = new QGroupBox(text, parent);
        group->setStyleSheet(
            "QGroupBox { border: 1px solid #c4c4c4; border-radius: 2px; margin-top: 7px; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 2px; }");
        return group;
    }
    case K::PictureBox: return new PictureBox(parent);
    case K::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case K::DateBox: {
        // A day, not a moment: the box never carries the time of day it was opened at.
        auto* date = new QDateEdit(QDate::currentDate(), parent);
        date->setCalendarPopup(true);
        date->setDisplayFormat("yyyy/M/d");
        QObject::connect(date, &QDateEdit::dateChanged, date,
                         [=] { sink(window, name, EventKind::DateChanged, {}); });
        return date;
    }
    case K::TabControl: {
        auto* tabs = new QTabWidget(parent);
        // Thirteen captions share 832 pixels: narrow padding keeps every one in view.
        tabs->setStyleSheet(
            "QTabBar::tab { padding: 5px 2px; margin-right: 1px; border: 1px solid #b8b8b8; border-bottom: none;"
            " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #ececec; }"
            "QTabBar::tab:selected { background: #fafafa; }");
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
        const auto captions = mainTabs();
        for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
            tabs->addTab(new LazyPage([buildPage, i] { buildPage(i); }), toQString(captions[i].caption));
            if (!captions[i].hint.empty()) tabs->setTabToolTip(i, toQString(captions[i].hint));
        }
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                         [=] { sink(window, name, EventKind::TabChanged, {}); });
        return tabs;
    }
    case K::Browser: return new QWidget(parent);  // the browser engine is created on first use
    case K::LineChart: return new ChartBox(parent);
    }
    return new QWidget(parent);
}

}  // namespace

BuiltWindow::BuiltWindow(WindowId window, EventSink sink, QWidget* parent)
    : id(window), root(window == WindowId::Main ? new QWidget(parent) : new QDialog(parent)), sink_(std::move(sink)) {
    const WindowEntry& entry = windowEntry(id);
    root->setObjectName(toQString(entry.name));
    root->setWindowTitle(toQString(entry.title));
    root->setGeometry(entry.place.x, entry.place.y, entry.place.width, entry.place.height);
    // The catalogue's size is the smallest; larger, the layout grows with the window.
    root->setMinimumSize(entry.place.width, entry.place.height);
    baseFont_ = QApplication::font();
    font_ = baseFont_;
    new ResizeWatcher(root, [this] { fit(); });
    for (const auto& control : entry.controls) {
        if (control.tab >= 0) continue;  // on a page, built with it
        add(control, control.parent.empty() ? root : find(control.parent));
        if (control.kind == K::TabControl) {
            tabs_ = static_cast<QTabWidget*>(controls_.find(control.name)->second);
            pagesBuilt_.assign(tabs_->count(), false);
        }
    }
}

void BuiltWindow::add(const ControlEntry& control, QWidget* container) const {
    QWidget* widget = makeControl(control, container, id, sink_, [this](int tab) { buildPage(tab); });
    widget->setObjectName(toQString(control.name));
    place(control, widget);
    widget->setVisible(!control.hidden());
    controls_.emplace(std::string(control.name), widget);
    placed_.emplace_back(&control, widget);
}

double BuiltWindow::scale() const { return scale_; }

// The catalogue's layout scaled evenly to the window's size and centred in it, fonts and list
// columns with it, so that a maximised window looks like the designed one, only larger.
void BuiltWindow::fit() const {
    const Rect& designed = windowEntry(id).place;
    const double scale = std::max(1.0, std::min(double(root->width()) / designed.width,
                                                double(root->height()) / designed.height));
    const QPoint offset((root->width() - int(std::lround(designed.width * scale))) / 2,
                        (root->height() - int(std::lround(designed.height * scale))) / 2);
    if (scale == scale_ && offset == offset_) return;
    scale_ = scale;
    offset_ = offset;
    font_ = baseFont_;
    // In fractions of a point, so that captions grow exactly as their boxes do and the spaced
    // ones keep standing over what they head.
    const qreal points = baseFont_.pixelSize() > 0 ? baseFont_.pixelSize() * 72.0 / root->logicalDpiY()
                                                   : baseFont_.pointSizeF();
    font_.setPointSizeF(points * scale);
    root->setFont(font_);
    for (const auto& [control, widget] : placed_) place(*control, widget);
}

void BuiltWindow::place(const ControlEntry& control, QWidget* widget) const {
    const auto scaled = [this](int value) { return int(std::lround(value * scale_)); };
    const Rect& at = control.place;
    // Only what sits on the window itself moves with the centring; the rest follows its container.
    const QPoint shift = widget->parentWidget() == root ? offset_ : QPoint();
    widget->setGeometry(scaled(at.x) + shift.x(), scaled(at.y) + shift.y(), scaled(at.width), scaled(at.height));
    // Each control is given the font outright: a style sheet on a container stops a font set
    // on the window from reaching the controls inside it.
    widget->setFont(font_);
    if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
        const auto columns = listColumns(control);
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            if (columns[i].width > 0) list->setColumnWidth(i, scaled(columns[i].width));
    }
}

void BuiltWindow::buildPage(int tab) const {
    if (!tabs_ || tab < 0 || tab >= static_cast<int>(pagesBuilt_.size()) || pagesBuilt_[tab]) return;
    pagesBuilt_[tab] = true;
    QWidget* page = tabs_->widget(tab);
    for (const auto& control : windowEntry(id).controls)
        if (control.tab == tab) add(control, control.parent.empty() ? page : controls_.find(control.parent)->second);
}

QWidget* BuiltWindow::find(std::string_view name) const {
    if (auto found = controls_.find(name); found != controls_.end()) return found->second;
    const ControlEntry* entry = findControl(id, name);
    if (!entry || entry->tab < 0) return nullptr;
    buildPage(entry->tab);
    auto built = controls_.find(name);
    return built == controls_.end() ? nullptr : built->second;
}

bool BuiltWindow::pageBuilt(int tab) const {
    return tab >= 0 && tab < static_cast<int>(pagesBuilt_.size()) && pagesBuilt_[tab];
}

std::unique_ptr<BuiltWindow> buildWindow(WindowId id, const EventSink& sink, QWidget* parent) {
    return std::make_unique<BuiltWindow>(id, sink, parent);
}

}  // namespace qingsun
