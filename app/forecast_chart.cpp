/*
 * Paints the forecast as bars scaled to their tallest one. setBars() stores the bars and asks for
 * a repaint, and paintEvent() later draws from the stored copy alone, recomputing the layout from
 * the current size each time. The base line stays visible under the bars, with a strip for labels
 * below it.
 */
#include "app/forecast_chart.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace kampf {

namespace {
constexpr int kGap = 2;
} // namespace

ForecastChart::ForecastChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Prognosediagramm"));
    setAccessibleName(QStringLiteral("Der Kampf endet in Runde"));
    setFocusPolicy(Qt::NoFocus);
}

QSize ForecastChart::sizeHint() const {
    return {360, 150};
}

void ForecastChart::setBars(std::vector<Bar> bars, const QString& description) {
    bars_ = std::move(bars);
    setAccessibleDescription(description);
    update();
}

void ForecastChart::paintEvent(QPaintEvent*) {
    // The code below relies on at least one bar: it dereferences the maximum, divides by the count
    // and reads front() and back().
    if (bars_.empty())
        return;
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int labelHeight = metrics.height() + kGap;
    const QRect plot = rect().adjusted(0, kGap, 0, -labelHeight);
    const double largest =
        std::max_element(bars_.begin(), bars_.end(), [](const Bar& a, const Bar& b) {
            return a.share < b.share;
        })->share;
    const auto count = static_cast<int>(bars_.size());
    const double slot = static_cast<double>(plot.width()) / count;
    const QColor barColour = palette().color(QPalette::Highlight);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (int i = 0; i < count; ++i) {
        const Bar& bar = bars_[static_cast<std::size_t>(i)];
        // The largest share fills the plot and the others scale to it: with a plot 101 pixels
        // high, shares 0.2 and 0.1 give heights 100 and 50. When every share is zero, the test
        // avoids a division by zero.
        const int height =
            largest > 0.0 ? static_cast<int>(bar.share / largest * (plot.height() - 1) + 0.5) : 0;
        // Multiplying the fractional slot keeps rounding errors from adding up: 360 pixels for 7
        // bars start at 0, 51, 102, 154.
        const int left = plot.left() + static_cast<int>(i * slot);
        const int width = std::max(1, static_cast<int>(slot) - kGap);
        painter.fillRect(left, plot.bottom() - height, width, height, barColour);
    }
    // The first and the last bar name their rounds; the others are read off between them.
    const QRect labels(plot.left(), plot.bottom() + kGap, plot.width(), metrics.height());
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignTop, bars_.front().label);
    if (count > 1)
        painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, bars_.back().label);
}

} // namespace kampf
