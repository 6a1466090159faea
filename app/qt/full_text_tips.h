#pragma once

#include <QLabel>
#include <QTreeWidget>

namespace qingsun {

// A label of the catalogue. Its captions were spaced for a face whose space is half as wide as
// a Chinese character (a weekday heading over each column of boxes, "主  图" as wide as
// "详细图"), so each space is drawn as an en space, which is exactly that; the caption itself is
// kept as given. When the text does not fit its box, the whole text shows as a tip.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    CaptionLabel(const QString& caption, QWidget* parent);

    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }

protected:
    bool event(QEvent* event) override;

private:
    QString caption_;
};

// A report list whose cells cut short by their column show their whole text as a tip.
class TippedList : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    bool viewportEvent(QEvent* event) override;
};

}  // namespace qingsun
