/*
 * Decodes the kept bytes once into an image and redraws it on every resize.
 */
#include "app/qt/picture_box.h"

#include <QPixmap>

namespace qingsun {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void PictureBox::setBytes(const std::string& bytes) {
    bytes_ = bytes;
    image_ = QImage::fromData(reinterpret_cast<const uchar*>(bytes_.data()), static_cast<int>(bytes_.size()));
    refresh();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void PictureBox::refresh() {
    if (image_.isNull()) {
        clear();
        return;
    }
    QImage shown = image_;
    // This only shrinks, keeping the aspect ratio. A 100x80 picture in a 200x200 box is drawn at
    // its own size, while a 400x200 one becomes 200x100.
    if (shown.width() > width() || shown.height() > height())
        shown = shown.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
}

}  // namespace qingsun
