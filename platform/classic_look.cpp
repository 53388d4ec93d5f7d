#include "platform/classic_look.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QStyledItemDelegate>

namespace kampf {

namespace {

constexpr int kFrameTop = 6;   // the frame's distance from the box's top
constexpr int kTitleLeft = 6;  // the title's distance from the frame's left edge
constexpr int kTitleRaise = 7; // how far the title stands above the frame's top edge
constexpr int kTitleSpace = 7; // the title's box: its text's width and this, the text centred
constexpr int kRowHeight = 13;

class ClassicFrameStyle : public QProxyStyle {
public:
    ClassicFrameStyle() { setParent(qApp); }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect frame = option->rect.adjusted(0, kFrameTop, 0, 0);
        switch (part) {
        case SC_GroupBoxFrame:
            return frame;
        case SC_GroupBoxContents:
            return frame.adjusted(1, 1, -1, -1);
        case SC_GroupBoxLabel: {
            const QFontMetrics metrics = option->fontMetrics;
            const int width = metrics.horizontalAdvance(box->text) + kTitleSpace;
            return {frame.left() + kTitleLeft, frame.top() - kTitleRaise, width, metrics.height()};
        }
        default:
            return {};
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
        // The frame's one-pixel edges, broken where the title stands on them. Filled as rows
        // and columns, they need no clip, which costs the raster engine far more than they do.
        const QRect edges[] = {{frame.left(), frame.top(), frame.width(), 1},
                               {frame.left(), frame.bottom(), frame.width(), 1},
                               {frame.left(), frame.top(), 1, frame.height()},
                               {frame.right(), frame.top(), 1, frame.height()}};
        const QColor color = option->palette.color(QPalette::Mid);
        for (const QRect& edge : edges)
            for (const QRect& part : (QRegion(edge) & option->rect) - title)
                painter->fillRect(part, color);
        drawItemText(painter, title, Qt::AlignCenter | Qt::TextShowMnemonic, option->palette,
                     option->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
    }
};

class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        return size;
    }
};

// One style for every framed box, made with the first and kept by the application.
QStyle& classicFrameStyle() {
    static auto* style = new ClassicFrameStyle;
    return *style;
}

} // namespace

void giveClassicFrame(QGroupBox& box) {
    box.setStyle(&classicFrameStyle());
}

void giveClassicRows(QListWidget& list) {
    list.setItemDelegate(new FixedRowHeight(&list));
    // Every row has the same height, so the list need not measure each one.
    list.setUniformItemSizes(true);
}

} // namespace kampf
