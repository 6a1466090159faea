#pragma once

#include <QImage>
#include <QLabel>

#include <string>

namespace qingsun {

// Shows picture bytes (JPEG, PNG, GIF, BMP, icons: whatever QImage decodes), scaled down to
// fit; bytes that are not a picture clear the box. The bytes themselves are kept as given.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setBytes(const std::string& bytes);
    const std::string& bytes() const { return bytes_; }
    const QImage& image() const { return image_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    std::string bytes_;
    QImage image_;
};

}  // namespace qingsun
