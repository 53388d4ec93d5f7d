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
        QString label; // the rounds: "14", "14–16" or "über 40"
        double share = 0.0;
    };

    explicit ForecastChart(QWidget* parent);

    // The bars and their text for a screen reader.
    void setBars(std::vector<Bar> bars, const QString& description);
    const std::vector<Bar>& bars() const { return bars_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Bar> bars_;
};

} // namespace kampf
