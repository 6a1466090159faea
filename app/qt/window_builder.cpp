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

#include "app/qt/picture_box.h"
#include "app/qt/rank_chart_view.h"

namespace qingsun {

namespace {

using K = ControlKind;

QTreeWidget* makeListView(const ControlEntry& entry, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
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

QWidget* makeControl(const ControlEntry& entry, QWidget* parent, WindowId window, const EventSink& sink) {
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
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TranslucentBackground, entry.kind == K::TransparentLabel);
        return label;
    }
    case K::ComboBox: {
        auto* combo = new QComboBox(parent);
        for (const auto& item : comboItems(entry)) combo->addItem(toQString(item));
        combo->setCurrentIndex((entry.flags & kNoInitialSelection) ? -1 : 0);
        QObject::connect(combo, &QComboBox::activated, combo,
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
        auto* date = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
        date->setCalendarPopup(true);
        date->setDisplayFormat("yyyy/M/d");
        QObject::connect(date, &QDateTimeEdit::dateTimeChanged, date,
                         [=] { sink(window, name, EventKind::DateChanged, {}); });
        return date;
    }
    case K::TabControl: {
        auto* tabs = new QTabWidget(parent);
        // Twelve captions share 832 pixels: narrow padding keeps every one in view.
        tabs->setStyleSheet(
            "QTabBar::tab { padding: 5px 4px; margin-right: 1px; border: 1px solid #b8b8b8; border-bottom: none;"
            " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #ececec; }"
            "QTabBar::tab:selected { background: #fafafa; }");
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
        const auto captions = mainTabs();
        for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
            tabs->addTab(new QWidget, toQString(captions[i].caption));
            if (!captions[i].hint.empty()) tabs->setTabToolTip(i, toQString(captions[i].hint));
        }
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                         [=] { sink(window, name, EventKind::TabChanged, {}); });
        return tabs;
    }
    case K::Browser: return new QWidget(parent);  // the browser engine is created on first use
    case K::LineChart: return new RankChartView(parent);
    }
    return new QWidget(parent);
}

}  // namespace

QWidget* BuiltWindow::find(std::string_view name) const {
    auto found = controls.find(name);
    return found == controls.end() ? nullptr : found->second;
}

BuiltWindow buildWindow(WindowId id, const EventSink& sink, QWidget* parent) {
    const WindowEntry& entry = windowEntry(id);
    BuiltWindow built{id};
    built.root = id == WindowId::Main ? new QWidget(parent) : new QDialog(parent);
    built.root->setObjectName(toQString(entry.name));
    built.root->setWindowTitle(toQString(entry.title));
    built.root->setGeometry(entry.place.x, entry.place.y, entry.place.width, entry.place.height);
    built.root->setFixedSize(entry.place.width, entry.place.height);

    QTabWidget* tabs = nullptr;
    for (const auto& control : entry.controls) {
        QWidget* container = built.root;
        if (!control.parent.empty())
            container = built.find(control.parent);
        else if (control.tab >= 0 && tabs)
            container = tabs->widget(control.tab);
        QWidget* widget = makeControl(control, container, id, sink);
        widget->setObjectName(toQString(control.name));
        widget->setGeometry(control.place.x, control.place.y, control.place.width, control.place.height);
        widget->setVisible(!control.hidden());
        if (control.kind == K::TabControl) tabs = static_cast<QTabWidget*>(widget);
        built.controls.emplace(std::string(control.name), widget);
    }
    return built;
}

}  // namespace qingsun
