/*
 * Adds a help item that opens a non-modal window with the guide, rendered from Markdown built into
 * the program as a resource. The window is made on the first click and then reused.
 */
#include "app/quick_guide.h"

#include "app/tform1.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kampf {

QuickGuide::QuickGuide(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Kurzanleitung"));
    setWindowTitle(QStringLiteral("Kurzanleitung"));
    setModal(false);
    browser_->setObjectName(QStringLiteral("Anleitungstext"));
    browser_->setAccessibleName(QStringLiteral("Kurzanleitung"));
    browser_->setOpenLinks(false);
    browser_->setMarkdown(text());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    resize(620, 560);
}

QString QuickGuide::text() {
    QFile file(QStringLiteral(":/kurzanleitung.md"));
    // If the resource cannot be opened, the window still appears, but without text.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void addQuickGuide(TForm1& window) {
    // The window must already have its menu "Hilfe1", since the item is added to it straight away.
    auto* help = window.findChild<QMenu*>(QStringLiteral("Hilfe1"));
    QAction* action = help->addAction(QStringLiteral("Kurzanleitung"));
    action->setObjectName(QStringLiteral("Kurzanleitung1"));
    QObject::connect(action, &QAction::triggered, &window, [&window] {
        // Finds the guide by the object name its constructor sets; the two must match, or each
        // click would make another window.
        auto* guide = window.findChild<QuickGuide*>(QStringLiteral("Kurzanleitung"),
                                                    Qt::FindDirectChildrenOnly);
        if (guide == nullptr)
            guide = new QuickGuide(&window);
        guide->show();
        guide->raise();
        guide->activateWindow();
    });
}

} // namespace kampf
