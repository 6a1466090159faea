/*
 * Shows a label's or a list cell's whole text as a tip only when its box cuts it short. Both
 * classes catch the tooltip event, measure the text the widget needs against the space it has, and
 * then show the full text or hide any tip. Every other event goes on to the base class.
 */
#include "app/qt/full_text_tips.h"

#include <QHelpEvent>
#include <QToolTip>

namespace qingsun {

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(parent) { setCaption(caption); }

void CaptionLabel::setCaption(const QString& caption) {
    caption_ = caption;
    QString shown = caption;
    // Only the drawn text is changed. caption_ keeps the spaces as given, so caption() and the tip
    // both return the original.
    shown.replace(QChar(' '), QChar(0x2002));
    setText(shown);
}

bool CaptionLabel::event(QEvent* event) {
    // A tooltip set explicitly on the label takes precedence, because the measuring runs only when
    // none is set.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QRect box = contentsRect();
        // The text is measured with word wrap inside the contents box, so a caption that wraps but
        // overflows in height also counts as cut short.
        const QRect needed = fontMetrics().boundingRect(box, Qt::TextWordWrap | int(alignment()), text());
        if (!text().isEmpty() && (needed.width() > box.width() || needed.height() > box.height()))
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), caption_, this);
        else
            QToolTip::hideText();
        // The event is marked handled either way, so QLabel never shows a tip of its own.
        return true;
    }
    return QLabel::event(event);
}

bool TippedList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = visualRect(index);
        // What the delegate needs for the whole text, with the padding it draws around it.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
        // The tip is given the cell's rectangle, so it stays only while the cursor is over that
        // cell.
        if (index.isValid() && !text.isEmpty() && needed > cell.width())
            QToolTip::showText(help->globalPos(), text, viewport(), cell);
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

}  // namespace qingsun
