// The main window's frames and lists are drawn by a small style of their own. They must look
// exactly as the style sheets drew them that the window had before: the same window, once as
// it is and once with those style sheets put back, is grabbed pixel for pixel.
#include "tests/app/app_fixture.h"

#include <QGroupBox>
#include <QImage>
#include <QStyledItemDelegate>

namespace kampf::test {
namespace {

constexpr auto kFrameSheet =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 6px; }\n"
    "QGroupBox::title { subcontrol-origin: border; subcontrol-position: top left; left: 6px; "
    "top: -7px; padding: 0px 2px; }";
constexpr auto kRowSheet = "QListWidget::item { height: 13px; }";

// The window as the style sheets drew it: the application's style and Qt's own row delegate,
// with the sheets on top.
void putBackStyleSheets(TForm1& window) {
    for (QGroupBox* box : window.findChildren<QGroupBox*>())
        box->setStyle(QApplication::style());
    for (QListWidget* list : window.findChildren<QListWidget*>()) {
        list->setItemDelegate(new QStyledItemDelegate(list));
        list->setStyleSheet(QString::fromLatin1(kRowSheet));
    }
    window.centralWidget()->setStyleSheet(QString::fromLatin1(kFrameSheet));
}

// The window shown and active, a weapon chosen in each list (the selected row's height and
// highlight show as well), grabbed, hidden again.
QImage shownAndGrabbed(TForm1& window) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (auto* list : window.findChildren<QListWidget*>())
        list->setCurrentRow(3);
    window.activateWindow();
    QCoreApplication::processEvents();
    QImage image = window.grab().toImage();
    window.hide();
    return image;
}

TEST(ClassicLookTest, FramesAndListsLookAsTheStyleSheetsDrewThem) {
    Program drawn;
    Program sheets;
    putBackStyleSheets(sheets.Form1());
    const QImage actual = shownAndGrabbed(drawn.Form1());
    const QImage expected = shownAndGrabbed(sheets.Form1());
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            differing += actual.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    if (differing != 0) {
        actual.save(QStringLiteral("classic_look_actual.png"));
        expected.save(QStringLiteral("classic_look_expected.png"));
    }
    EXPECT_EQ(differing, 0) << "see classic_look_actual.png and classic_look_expected.png";
}

} // namespace
} // namespace kampf::test
