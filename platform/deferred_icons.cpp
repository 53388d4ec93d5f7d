/*
 * Puts a proxy over the application's style that answers requests for the two tool bar extension
 * icons with a placeholder and passes other icons on to the base style. The placeholder's engine
 * fetches the real icon from the base style at the first paint, pixmap or size query, then answers
 * from its own copy.
 */
#include "platform/deferred_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

namespace kampf {

namespace {

// Stands for one of the style's own icons and asks the style for it when it is first needed.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle& style, QStyle::StandardPixmap which)
        : style_(&style), which_(which) {}

    // The copy takes along an icon already loaded; one made earlier loads its own.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // The style's own icons are built into Qt; asking whether one is null need not read it.
    bool isNull() override { return false; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }

private:
    const QIcon& icon() {
        if (!loaded_ && style_ != nullptr)
            icon_ = style_->standardIcon(which_);
        // Set even when the style is gone, so the icon then stays null and later calls do not try
        // again.
        loaded_ = true;
        return icon_;
    }

    // Becomes null when the style is destroyed, which an icon may outlive.
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool loaded_ = false;
};

class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // The engine gets the base style, not this proxy: asking the proxy would yield another
        // placeholder each time and never end.
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIconEngine(*baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void deferOverflowIcons(QApplication& application) {
    // The application takes ownership of the style.
    application.setStyle(new DeferredIconStyle);
}

} // namespace kampf
