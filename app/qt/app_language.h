#pragma once

namespace qingsun {

// The window speaks Chinese throughout: the default locale becomes Chinese (China), so dates,
// the calendar's months and weekdays are Chinese, and Qt's own texts (OK and Cancel of the
// message boxes, the context menus of edit boxes) come from Qt's Chinese translations. Call it
// once the application exists and before any window is built. Returns whether the translations
// were found (package qt6-translations-l10n); the locale is set either way.
bool applyChineseLanguage();

}  // namespace qingsun
