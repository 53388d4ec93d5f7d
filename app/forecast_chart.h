#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace kampf {

// A small bar chart painted by hand: one bar per run of rounds, its height the share of the
// fights that end there. Takes no focus; a screen reader reads the bars from its description.
class ForecastChart : public QWidget {
public:
    struct Bar {
        QString label; // the rounds: "4", "4–6" or "über 30"
        double share = 0.0;
    };

    explicit ForecastChart(QWidget* parent);

    void setBars(std::vector<Bar> bars);
    const std::vector<Bar>& bars() const { return bars_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Bar> bars_;
};

} // namespace kampf
