#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace kampf {

class TForm1;

// "Kurzanleitung": a short German guide for a first fight, in a window of its own that is
// owned by the main window and not modal. Its text is docs/kurzanleitung.md, built in as a
// resource; the README holds the same text.
class QuickGuide : public QDialog {
    Q_OBJECT

public:
    explicit QuickGuide(QWidget* parent);

    // The guide's text as written in the repository (Markdown, UTF-8).
    static QString text();

private:
    QTextBrowser* browser_;
};

// Adds "Kurzanleitung" to the menu "Hilfe", after its designed items; the window is made when
// first asked for.
void addQuickGuide(TForm1& window);

} // namespace kampf
