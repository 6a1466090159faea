#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

class QTabWidget;

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/catalogue.h"
#include "app/events.h"

namespace qingsun {

// Where an event of a built window goes: (control or menu item, event, menu name).
using EventSink = std::function<void(WindowId, const std::string& source, EventKind, const std::string& menu)>;

// One window built from the catalogue, with its controls by name. A page of the tab control
// is built the first time it is shown or one of its controls is looked up, so that a start
// builds only the page in view; to a caller every control is there all the time.
class BuiltWindow {
public:
    BuiltWindow(WindowId id, EventSink sink, QWidget* parent);
    BuiltWindow(const BuiltWindow&) = delete;
    BuiltWindow& operator=(const BuiltWindow&) = delete;

    const WindowId id;
    QWidget* const root;

    // The control of that name, its page built first when it was not yet; null when the
    // window has no such control.
    QWidget* find(std::string_view name) const;
    // Whether a page of the tab control has been built, for the start-up test.
    bool pageBuilt(int tab) const;
    // How much larger than the catalogue's layout the window is drawn (1 at its designed size).
    double scale() const;

private:
    void buildPage(int tab) const;
    void add(const ControlEntry& control, QWidget* container) const;
    void fit() const;
    void place(const ControlEntry& control, QWidget* widget) const;

    EventSink sink_;
    // Filled as pages are built; looking a control up may build its page, so both are mutable.
    mutable std::map<std::string, QWidget*, std::less<>> controls_;
    mutable std::vector<bool> pagesBuilt_;
    QTabWidget* tabs_ = nullptr;
    // Every built control with its catalogue entry, placed again when the window's size changes.
    mutable std::vector<std::pair<const ControlEntry*, QWidget*>> placed_;
    mutable double scale_ = 1;
    mutable QPoint offset_;
    QFont baseFont_;
    mutable QFont font_;  // baseFont_ at the window's scale
};

inline QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string toUtf8(const QString& text) { return text.toStdString(); }

// Creates the window with its controls at their places, wired to `sink`; the pages of the tab
// control are built when first needed. Entry windows are dialogs, so that they can be shown modally.
std::unique_ptr<BuiltWindow> buildWindow(WindowId id, const EventSink& sink, QWidget* parent = nullptr);

}  // namespace qingsun
