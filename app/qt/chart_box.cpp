#include "app/qt/chart_box.h"

#include <QPainter>

#include "app/qt/module_library.h"
#include "app/qt/rank_chart_drawing.h"

namespace qingsun {

ChartBox::ChartBox(QWidget* parent) : QWidget(parent) {
    const ModuleSymbol create = loadModuleSymbol(kChartModule, kCreateRankChartDrawing);
    if (!create.function) {
        loadError_ = create.error;
        return;
    }
    drawing_ = reinterpret_cast<CreateRankChartDrawing>(create.function)(
        this, [this](double value) { return model_.tipText(value); });
    drawing_->widget()->setGeometry(rect());
    drawing_->draw(model_);
}

ChartBox::~ChartBox() {
    // The drawing asks the model for its hover tip: it goes first, while the model is still here
    // (as a child it would otherwise go after the model).
    if (drawing_) delete drawing_->widget();
}

QWidget* ChartBox::drawingWidget() const { return drawing_ ? drawing_->widget() : nullptr; }

void ChartBox::apply(ChartSetting setting, const ChartValue& value) {
    model_.apply(setting, value);
    drawLater();
}

void ChartBox::drawLater() {
    if (!drawing_ || drawPending_) return;
    drawPending_ = true;
    QMetaObject::invokeMethod(this, [this] {
        drawPending_ = false;
        drawing_->draw(model_);
    }, Qt::QueuedConnection);
}

void ChartBox::resizeEvent(QResizeEvent* event) {
    if (drawing_) drawing_->widget()->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void ChartBox::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (drawing_) return;
    // Without its module the chart says why, rather than leaving a blank.
    QPainter painter(this);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromStdString("图表模块无法加载：" + loadError_));
}

}  // namespace qingsun
