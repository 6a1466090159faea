/*
 * Makes Noto Sans CJK SC at 12 pixels the application font when it is installed; otherwise the
 * font stays as it is.
 */
#include "app/qt/app_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace qingsun {

bool applyApplicationFont() {
    const QString family = QStringLiteral("Noto Sans CJK SC");
    if (!QFontDatabase::families().contains(family)) return false;
    QFont font(family);
    font.setPixelSize(12);
    QApplication::setFont(font);
    return true;
}

}  // namespace qingsun
