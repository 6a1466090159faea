#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "ui/catalogue.h"
#include "app/events.h"

namespace qingsun {

// Where an event of a built window goes: (control or menu item, event, menu name).
using EventSink = std::function<void(WindowId, const std::string& source, EventKind, const std::string& menu)>;

// One window built from the catalogue, with its controls by name.
struct BuiltWindow {
    WindowId id;
    QWidget* root = nullptr;
    std::map<std::string, QWidget*, std::less<>> controls;

    QWidget* find(std::string_view name) const;
};

inline QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string toUtf8(const QString& text) { return text.toStdString(); }

// Creates the window and every control of the catalogue at its place, wired to `sink`.
// Entry windows are dialogs, so that they can be shown modally.
BuiltWindow buildWindow(WindowId id, const EventSink& sink, QWidget* parent = nullptr);

}  // namespace qingsun
