// The main window as the user sees it: every control where the layout puts it, the keyboard
// order, the menu, the window's frame and what a screen reader hears.
#include "app/quick_guide.h"
#include "tests/app/app_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <algorithm>
#include <string>
#include <vector>

namespace kampf::test {
namespace {

// Each value needs a case in both isKind and captionOf. Neither switch has a default, so a value
// missing there falls through to the last return: isKind says false and captionOf gives an empty
// string.
enum class Kind { GroupBox, Label, Edit, List, Combo, CheckBox, Button };

// One row of kLayout, filled by position, so the order of the fields must match the order of the
// values in the table.
struct Expected {
    // The object name under which control() looks the widget up; tabOrder also uses it to tell the
    // window's own controls from other widgets in the focus chain.
    const char* name;
    Kind kind;
    const char* parent; // the enclosing group box, or nullptr for the client area
    // Measured from the parent's corner, not the window's: Edit1 has 168 inside GroupBox1, which
    // itself starts at 8, so it stands 176 pixels from the left of the client area.
    int left;
    int top;
    int width; // 0: a label, which takes the size of its text
    int height;
    // UTF-8 text, compared with what captionOf returns. For an edit field that is its starting
    // content, such as "15", and for a list it must be "" because captionOf reads nothing from
    // lists.
    const char* caption;
};

// Every control of the window. Positions are relative to the client area below the menu bar
// or to the enclosing group box.
const Expected kLayout[] = {
    {"GroupBox1", Kind::GroupBox, nullptr, 8, 0, 305, 657, "Kämpfer 1:"},
    {"GroupBox2", Kind::GroupBox, nullptr, 320, 0, 305, 657, "Kämpfer 2:"},
    {"GroupBox3", Kind::GroupBox, nullptr, 632, 0, 385, 257, "Ereignisse:"},
    {"Button1", Kind::Button, nullptr, 808, 648, 123, 25, "Eine Runde generieren"},
    {"Button4", Kind::Button, nullptr, 936, 648, 75, 25, "Ende"},
    {"Label1", Kind::Label, nullptr, 8, 664, 0, 0,
     "Bitte füllen sie alle Felder aus und klicken sie dann auf Werte übernehmen, bevor sie "
     "eine Runde generieren."},
    // Fighter 1's panel.
    {"Label2", Kind::Label, "GroupBox1", 8, 16, 0, 0, "Lebenspunkte:"},
    {"Label3", Kind::Label, "GroupBox1", 8, 40, 0, 0, "Ausdauerpunkte:"},
    {"Label4", Kind::Label, "GroupBox1", 8, 72, 0, 0, "Erfolgswert Angriff:"},
    {"Label5", Kind::Label, "GroupBox1", 8, 96, 0, 0, "Erfolgswert Abwehr:"},
    {"Label6", Kind::Label, "GroupBox1", 8, 128, 0, 0, "Stärke:"},
    {"Label7", Kind::Label, "GroupBox1", 8, 152, 0, 0, "Geschick:"},
    {"Label8", Kind::Label, "GroupBox1", 8, 176, 0, 0, "Gewandheit:"},
    {"Edit1", Kind::Edit, "GroupBox1", 168, 16, 121, 21, "15"},
    {"Edit2", Kind::Edit, "GroupBox1", 168, 40, 121, 21, "15"},
    {"Edit3", Kind::Edit, "GroupBox1", 168, 72, 121, 21, "10"},
    {"Edit4", Kind::Edit, "GroupBox1", 168, 96, 121, 21, "10"},
    {"Edit5", Kind::Edit, "GroupBox1", 168, 128, 121, 21, "70"},
    {"Edit6", Kind::Edit, "GroupBox1", 168, 152, 121, 21, "70"},
    {"Edit7", Kind::Edit, "GroupBox1", 168, 176, 121, 21, "70"},
    {"Label9", Kind::Label, "GroupBox1", 8, 208, 0, 0, "Waffe:"},
    {"ListBox1", Kind::List, "GroupBox1", 8, 224, 201, 97, ""},
    {"Label10", Kind::Label, "GroupBox1", 216, 224, 0, 0, "Schaden:"},
    {"Label11", Kind::Label, "GroupBox1", 216, 240, 0, 0, "0"},
    {"ComboBox1", Kind::Combo, "GroupBox1", 8, 328, 145, 21, "Rüstklasse"},
    {"ComboBox3", Kind::Combo, "GroupBox1", 8, 328, 145, 21, "Rüstungsschutz"},
    {"CheckBox1", Kind::CheckBox, "GroupBox1", 168, 328, 97, 17, "Altenativ"},
    {"Button2", Kind::Button, "GroupBox1", 168, 624, 131, 25, "Werte übernehmen"},
    // Fighter 2's panel: the mirror image, with its own names.
    {"Label32", Kind::Label, "GroupBox2", 8, 16, 0, 0, "Lebenspunkte:"},
    {"Label33", Kind::Label, "GroupBox2", 8, 40, 0, 0, "Ausdauerpunkte:"},
    {"Label34", Kind::Label, "GroupBox2", 8, 72, 0, 0, "Erfolgswert Angriff:"},
    {"Label35", Kind::Label, "GroupBox2", 8, 96, 0, 0, "Erfolgswert Abwehr:"},
    {"Label38", Kind::Label, "GroupBox2", 8, 128, 0, 0, "Stärke:"},
    {"Label37", Kind::Label, "GroupBox2", 8, 152, 0, 0, "Geschick:"},
    {"Label36", Kind::Label, "GroupBox2", 8, 176, 0, 0, "Gewandheit:"},
    {"Edit16", Kind::Edit, "GroupBox2", 168, 16, 121, 21, "15"},
    {"Edit15", Kind::Edit, "GroupBox2", 168, 40, 121, 21, "15"},
    {"Edit17", Kind::Edit, "GroupBox2", 168, 72, 121, 21, "10"},
    {"Edit18", Kind::Edit, "GroupBox2", 168, 96, 121, 21, "10"},
    {"Edit19", Kind::Edit, "GroupBox2", 168, 128, 121, 21, "70"},
    {"Edit20", Kind::Edit, "GroupBox2", 168, 152, 121, 21, "70"},
    {"Edit21", Kind::Edit, "GroupBox2", 168, 176, 121, 21, "70"},
    {"Label39", Kind::Label, "GroupBox2", 8, 208, 0, 0, "Waffe:"},
    {"ListBox2", Kind::List, "GroupBox2", 8, 224, 201, 97, ""},
    {"Label40", Kind::Label, "GroupBox2", 216, 224, 0, 0, "Schaden:"},
    {"Label41", Kind::Label, "GroupBox2", 216, 240, 0, 0, "0"},
    {"ComboBox2", Kind::Combo, "GroupBox2", 8, 328, 145, 21, "Rüstklasse"},
    {"ComboBox4", Kind::Combo, "GroupBox2", 8, 328, 145, 21, "Rüstungsschutz"},
    {"CheckBox2", Kind::CheckBox, "GroupBox2", 160, 328, 97, 17, "Altenativ"},
    {"Button5", Kind::Button, "GroupBox2", 168, 624, 131, 25, "Werte übernehmen"},
    // The event panel, block by block: headers, row captions, values.
    {"Label21", Kind::Label, "GroupBox3", 80, 8, 0, 0, "LP verbleibend:"},
    {"Label24", Kind::Label, "GroupBox3", 176, 8, 0, 0, "AP verbleibend:"},
    {"Label27", Kind::Label, "GroupBox3", 264, 8, 0, 0, "Schaden diese Runde:"},
    {"Label19", Kind::Label, "GroupBox3", 8, 24, 0, 0, "Kämpfer 1:"},
    {"Label20", Kind::Label, "GroupBox3", 8, 40, 0, 0, "Kämpfer 2:"},
    {"Label22", Kind::Label, "GroupBox3", 80, 24, 0, 0, "0"},
    {"Label23", Kind::Label, "GroupBox3", 80, 40, 0, 0, "0"},
    {"Label25", Kind::Label, "GroupBox3", 176, 24, 0, 0, "0"},
    {"Label26", Kind::Label, "GroupBox3", 176, 40, 0, 0, "0"},
    {"Label28", Kind::Label, "GroupBox3", 264, 24, 0, 0, "0"},
    {"Label29", Kind::Label, "GroupBox3", 264, 40, 0, 0, "0"},
    {"Label44", Kind::Label, "GroupBox3", 80, 64, 0, 0, "Erfolgswert Angriff:"},
    {"Label45", Kind::Label, "GroupBox3", 176, 64, 0, 0, "gewürfelt:"},
    {"Label46", Kind::Label, "GroupBox3", 264, 64, 0, 0, "gesamt:"},
    {"Label42", Kind::Label, "GroupBox3", 8, 80, 0, 0, "Kämpfer 1:"},
    {"Label43", Kind::Label, "GroupBox3", 8, 96, 0, 0, "Kämpfer 2:"},
    {"Label47", Kind::Label, "GroupBox3", 80, 80, 0, 0, "0"},
    {"Label48", Kind::Label, "GroupBox3", 80, 96, 0, 0, "0"},
    {"Label49", Kind::Label, "GroupBox3", 176, 80, 0, 0, "0"},
    {"Label50", Kind::Label, "GroupBox3", 176, 96, 0, 0, "0"},
    {"Label51", Kind::Label, "GroupBox3", 264, 80, 0, 0, "0"},
    {"Label52", Kind::Label, "GroupBox3", 264, 96, 0, 0, "0"},
    {"Label55", Kind::Label, "GroupBox3", 80, 120, 0, 0, "Erfolgswert Abwehr:"},
    {"Label56", Kind::Label, "GroupBox3", 176, 120, 0, 0, "gewürfelt:"},
    {"Label57", Kind::Label, "GroupBox3", 264, 120, 0, 0, "gesamt:"},
    {"Label53", Kind::Label, "GroupBox3", 8, 136, 0, 0, "Kämpfer 1:"},
    {"Label54", Kind::Label, "GroupBox3", 8, 152, 0, 0, "Kämpfer 2:"},
    {"Label58", Kind::Label, "GroupBox3", 80, 136, 0, 0, "0"},
    {"Label59", Kind::Label, "GroupBox3", 80, 152, 0, 0, "0"},
    {"Label60", Kind::Label, "GroupBox3", 176, 136, 0, 0, "0"},
    {"Label61", Kind::Label, "GroupBox3", 176, 152, 0, 0, "0"},
    {"Label62", Kind::Label, "GroupBox3", 264, 136, 0, 0, "0"},
    {"Label63", Kind::Label, "GroupBox3", 264, 152, 0, 0, "0"},
    {"Label67", Kind::Label, "GroupBox3", 80, 176, 0, 0, "RK:"},
    {"Label68", Kind::Label, "GroupBox3", 152, 176, 0, 0, "St:"},
    {"Label69", Kind::Label, "GroupBox3", 224, 176, 0, 0, "Gs:"},
    {"Label70", Kind::Label, "GroupBox3", 296, 176, 0, 0, "Gw:"},
    {"Label65", Kind::Label, "GroupBox3", 8, 192, 0, 0, "Kämpfer 1:"},
    {"Label66", Kind::Label, "GroupBox3", 8, 208, 0, 0, "Kämpfer2:"},
    {"Label71", Kind::Label, "GroupBox3", 80, 192, 0, 0, "0"},
    {"Label72", Kind::Label, "GroupBox3", 80, 208, 0, 0, "0"},
    {"Label73", Kind::Label, "GroupBox3", 152, 192, 0, 0, "0"},
    {"Label74", Kind::Label, "GroupBox3", 152, 208, 0, 0, "0"},
    {"Label75", Kind::Label, "GroupBox3", 224, 192, 0, 0, "0"},
    {"Label76", Kind::Label, "GroupBox3", 224, 208, 0, 0, "0"},
    {"Label77", Kind::Label, "GroupBox3", 296, 192, 0, 0, "0"},
    {"Label78", Kind::Label, "GroupBox3", 296, 208, 0, 0, "0"},
    {"Label64", Kind::Label, "GroupBox3", 8, 232, 0, 0, "Es ist die 0 Runde des Kampfes."},
};

// What a control shows as its caption, and whether it is of the expected kind.
QString captionOf(QWidget* widget, Kind kind) {
    // The casts are dereferenced unchecked, so the caller must have confirmed the kind with isKind
    // first; a widget of another class would give a null pointer here.
    switch (kind) {
    case Kind::GroupBox:
        return qobject_cast<QGroupBox*>(widget)->title();
    case Kind::Label:
        return qobject_cast<QLabel*>(widget)->text();
    case Kind::Edit:
        return qobject_cast<QLineEdit*>(widget)->text();
    case Kind::List:
        return {};
    case Kind::Combo:
        // The combo boxes are editable, so they can show a text such as "Rüstklasse" although no
        // entry is chosen and their current index is -1.
        return qobject_cast<QComboBox*>(widget)->currentText();
    case Kind::CheckBox:
        return qobject_cast<QCheckBox*>(widget)->text();
    case Kind::Button:
        return qobject_cast<QPushButton*>(widget)->text();
    }
    // Reached only with a value that has no case above; it gives the function a result on every
    // path.
    return {};
}

// Tells whether the widget is of the class behind the kind, or of a class derived from it.
// qobject_cast gives null for anything else and for a null widget, so both end in false. A check
// box does not pass as Kind::Button, since that case asks for QPushButton and not for the common
// base QAbstractButton.
bool isKind(QWidget* widget, Kind kind) {
    switch (kind) {
    case Kind::GroupBox:
        return qobject_cast<QGroupBox*>(widget) != nullptr;
    case Kind::Label:
        return qobject_cast<QLabel*>(widget) != nullptr;
    case Kind::Edit:
        return qobject_cast<QLineEdit*>(widget) != nullptr;
    case Kind::List:
        return qobject_cast<QListWidget*>(widget) != nullptr;
    case Kind::Combo:
        return qobject_cast<QComboBox*>(widget) != nullptr;
    case Kind::CheckBox:
        return qobject_cast<QCheckBox*>(widget) != nullptr;
    case Kind::Button:
        return qobject_cast<QPushButton*>(widget) != nullptr;
    }
    return false;
}

using MainWindow = ProgramTest;

// Walks the whole table. A missing control or one of the wrong kind ends the test at once, because
// the later lines would dereference it; a wrong place, size or caption is only recorded, so one
// run lists all such differences.
TEST_F(MainWindow, EveryControlHasItsKindPlaceSizeAndCaption) {
    for (const Expected& e : kLayout) {
        // Puts the control's name into each failure message of this pass; without it a failure in
        // the loop would not tell which row it belongs to.
        SCOPED_TRACE(e.name);
        QWidget* widget = control(e.name);
        ASSERT_NE(widget, nullptr);
        // Must stay ahead of captionOf, which relies on the kind being right.
        ASSERT_TRUE(isKind(widget, e.kind));
        // A null parent in the table stands for the central widget. Since that begins below the
        // menu bar, the positions do not depend on the height of the menu.
        const QWidget* expectedParent =
            e.parent != nullptr ? control(e.parent) : window().centralWidget();
        EXPECT_EQ(widget->parentWidget(), expectedParent);
        EXPECT_EQ(widget->pos(), QPoint(e.left, e.top));
        // The width and height of 0 in a label's row are placeholders and are not compared. The
        // label must be exactly as large as its text asks for, which varies with the font.
        if (e.kind == Kind::Label) {
            EXPECT_EQ(widget->size(), widget->sizeHint());
        } else {
            EXPECT_EQ(widget->size(), QSize(e.width, e.height));
        }
        EXPECT_EQ(captionOf(widget, e.kind), QString::fromUtf8(e.caption));
    }
}

// Works in two passes: the first gathers the visible controls and measures the captions, the
// second compares the gathered controls pair by pair. The second needs the complete list, so it
// cannot be merged into the first.
TEST_F(MainWindow, NoTwoVisibleControlsOverlapAndNoCaptionIsClipped) {
    std::vector<QWidget*> shown;
    for (const Expected& e : kLayout) {
        QWidget* widget = control(e.name);
        // Hidden controls have to be left out: ComboBox1 and ComboBox3 share the rectangle at 8,
        // 328, as do ComboBox2 and ComboBox4, and would be reported as overlapping.
        if (widget->isVisible()) {
            shown.push_back(widget);
        }
        if (e.kind == Kind::Button || e.kind == Kind::CheckBox) {
            SCOPED_TRACE(e.name);
            // A caption needs a few pixels of margin on either side, and a check box its box.
            auto* button = qobject_cast<QAbstractButton*>(widget);
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            // The 12 pixels are six on either side. Button4 is 75 wide, so its caption may take up
            // to 63 pixels in the font in use.
            EXPECT_LE(textWidth + 12, button->width());
            if (e.kind == Kind::CheckBox) {
                // The size hint of a check box includes the box and the gap before the text, which
                // the text width above leaves out.
                EXPECT_LE(button->sizeHint().width(), button->width());
            }
        }
    }
    for (QWidget* a : shown) {
        // The parent's rect() and the child's geometry() are both in the parent's coordinates, so
        // they can be compared without mapping.
        EXPECT_TRUE(a->parentWidget()->rect().contains(a->geometry()))
            << a->objectName().toStdString() << " sticks out of its panel";
        for (QWidget* b : shown) {
            // Only siblings are compared. Geometries under different parents have different
            // origins, and a group box naturally covers the same area as its own children.
            if (a != b && a->parentWidget() == b->parentWidget()) {
                // This also limits captions that grow with the font: Label1 starts at 8, 664 and
                // Button1 covers x from 808 and y from 648 to 672, so the long hint must end
                // before x = 808.
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " overlaps "
                    << b->objectName().toStdString();
            }
        }
    }
}

// The names of the window's controls in the order the Tab key visits them.
std::vector<std::string> tabOrder(QWidget* window) {
    std::vector<std::string> order;
    // The focus chain is a ring, so starting at the window and stopping on the return to it visits
    // each widget once. The step comes before the test, as the loop would otherwise end
    // immediately.
    QWidget* widget = window;
    do {
        widget = widget->nextInFocusChain();
        const QString name = widget->objectName();
        // The chain also holds widgets that are not in kLayout, such as the window itself and the
        // inner parts of compound controls. Only names from the table are kept.
        const bool named = std::any_of(std::begin(kLayout), std::end(kLayout),
                                       [&](auto& e) { return name == QLatin1String(e.name); });
        // Drops controls that cannot be reached with Tab, such as plain labels. Visibility is not
        // asked for, so the hidden combo boxes stay in the result.
        if (named && (widget->focusPolicy() & Qt::TabFocus) != 0) {
            order.push_back(name.toStdString());
        }
    } while (widget != window);
    return order;
}

TEST_F(MainWindow, TabVisitsBothPanelsInTheirOwnOrderThenTheButtons) {
    // Lists ComboBox3 and ComboBox4 too, although they are hidden at the start, because tabOrder
    // reports the chain and not what is visible at the moment.
    const std::vector<std::string> expected{
        // Fighter 1.
        "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "ListBox1", "CheckBox1",
        "Button2", "ComboBox1", "ComboBox3",
        // Fighter 2 starts at its apply button and visits AP before LP.
        "Button5", "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "ListBox2",
        "ComboBox2", "ComboBox4", "CheckBox2",
        // Then the window's own buttons.
        "Button1", "Button4"};
    // Comparing whole vectors catches a missing or additional stop as well as a wrong order.
    EXPECT_EQ(tabOrder(&window()), expected);
}

// Checks the state before any input: no weapon or armour chosen, the lists filled in the right
// order, and both check boxes off.
TEST_F(MainWindow, PanelsStartEmptyOfChoicesWithTheArmourClassListShown) {
    for (const char* name : {"ListBox1", "ListBox2"}) {
        EXPECT_EQ(control<QListWidget>(name)->currentRow(), -1) << name;
        EXPECT_TRUE(control<QListWidget>(name)->selectedItems().isEmpty()) << name;
    }
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"}) {
        // An index of -1 means no entry is selected; the caption seen in the field is then only
        // text, not one of the items.
        EXPECT_EQ(control<QComboBox>(name)->currentIndex(), -1) << name;
        EXPECT_TRUE(control<QComboBox>(name)->isEditable()) << name;
    }
    const QStringList armourClasses{"Ohne Rüstung",  "Textilrüstung",  "Lederrüstung",
                                    "Kettenrüstung", "Plattenrüstung", "Vollrüstung",
                                    "Ritterrüstung"};
    QStringList protections;
    // The upper bound is included, which gives eleven entries, "0" to "10".
    for (int i = 0; i <= 10; ++i) {
        protections << QString::number(i);
    }
    // All four pairs must have the same type, a name with a QStringList, or the element type of
    // the braced list cannot be deduced.
    for (const auto& [name, items] :
         {std::pair{"ComboBox1", armourClasses}, std::pair{"ComboBox2", armourClasses},
          std::pair{"ComboBox3", protections}, std::pair{"ComboBox4", protections}}) {
        QStringList shown;
        auto* combo = control<QComboBox>(name);
        for (int i = 0; i < combo->count(); ++i) {
            shown << combo->itemText(i);
        }
        EXPECT_EQ(shown, items) << name;
    }
    // Each pair of combo boxes shares one place, so exactly one of the two may be visible. The
    // boxes being unchecked goes with the armour class lists being shown.
    EXPECT_TRUE(control("ComboBox1")->isVisible());
    EXPECT_FALSE(control("ComboBox3")->isVisible());
    EXPECT_TRUE(control("ComboBox2")->isVisible());
    EXPECT_FALSE(control("ComboBox4")->isVisible());
    EXPECT_FALSE(control<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(control("Button1")->isEnabled());
}

// Checks the first and the last menu in full, and the two in between only by name.
TEST_F(MainWindow, MenuKeepsItsTwoMenusOfTwoPlainCommandsWithKampfBetween) {
    auto* bar = control<QMenuBar>("MainMenu1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(window().menuBar(), bar);
    struct Item {
        const char* menu;
        const char* menuTitle;
        std::vector<std::pair<std::string, std::string>> actions; // name, caption
    };
    const Item expected[] = {
        {"Datei1", "Datei", {{"NeuKampf1gegen11", "Neu: Kampf 1 gegen 1"}, {"Ende1", "Ende"}}},
        {"Hilfe1",
         "Hilfe",
         {{"berdiesesProgramm1", "Fehler dieses Programmes"}, {"Copyright1", "Copyright"}}},
    };
    const QList<QAction*> menus = bar->actions();
    // Has to be an ASSERT, since the fixed indexes 1, 2 and 3 below are only valid with four
    // menus.
    ASSERT_EQ(menus.size(), 4);
    // The window's own menus "Kampf" and "Kämpfer" stand between the two.
    EXPECT_EQ(menus[1]->menu()->objectName(), "Kampf1");
    EXPECT_EQ(menus[2]->menu()->objectName(), "Kmpfer1");
    for (std::size_t i = 0; i < 2; ++i) {
        // Maps the expected entries to their places in the bar: entry 0 is menu 0, entry 1 is menu
        // 3.
        QMenu* menu = menus[static_cast<qsizetype>(i == 0 ? 0 : 3)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName().toStdString(), expected[i].menu);
        EXPECT_EQ(menu->title(), QString::fromUtf8(expected[i].menuTitle));
        std::vector<std::pair<std::string, std::string>> actions;
        for (QAction* action : menu->actions()) {
            // Items added beyond these four (the fight files) are checked with their feature.
            const std::string name = action->objectName().toStdString();
            // Unlisted actions are skipped by object name, so adding one does not fail here. A
            // listed action that is missing, renamed or out of order still does, through the
            // comparison after the loop.
            if (std::none_of(expected[i].actions.begin(), expected[i].actions.end(),
                             [&](const auto& item) { return item.first == name; })) {
                continue;
            }
            actions.emplace_back(name, action->text().toStdString());
            EXPECT_TRUE(action->isEnabled());
            EXPECT_FALSE(action->isCheckable());
            EXPECT_TRUE(action->shortcut().isEmpty());
        }
        // The captions are compared here along with the names, so a changed caption under a known
        // name fails too.
        EXPECT_EQ(actions, expected[i].actions);
    }
}

TEST_F(MainWindow, KurzanleitungComesLastInHilfeAsAnOwnedNonModalWindow) {
    auto* help = window().findChild<QMenu*>("Hilfe1");
    // Guards last(), which must not be called on an empty list.
    ASSERT_FALSE(help->actions().isEmpty());
    QAction* item = help->actions().last();
    EXPECT_EQ(item->objectName(), "Kurzanleitung1");
    EXPECT_EQ(item->text(), "Kurzanleitung");
    // Returns with the guide still open because the dialog is not modal; one that ran its own
    // event loop would hold the test here.
    item->trigger();
    auto* guide = window().findChild<QDialog*>("Kurzanleitung");
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // The parent makes the main window the owner: Qt destroys the guide together with it.
    EXPECT_EQ(guide->parentWidget(), &window());
    EXPECT_FALSE(guide->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The plain text has no markup, so the words are searched as the reader sees them.
    const QString shown = guide->findChild<QTextBrowser*>()->toPlainText();
    for (const char* part : {"Lebenspunkte", "Ausdauerpunkte", "Erfolgswert", "Stärke", "Geschick",
                             "Gewandheit", "Rüstklasse", "Altenativ", "3 LP", "Strg+Z",
                             "Kampf speichern", "Den letzten Kampf wiederherstellen?"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(part))) << part;
    // A second call shows the same window.
    item->trigger();
    // Counts all dialogs of that name under the window, so a second one created by the repeated
    // call would show up as 2.
    EXPECT_EQ(window().findChildren<QDialog*>("Kurzanleitung").size(), 1);
}

// The README shows the guide to readers of the repository; it must not drift from the file
// the window shows.
TEST(Kurzanleitung, TheReadmeHoldsTheGuideWordForWord) {
    const QString guide = QuickGuide::text();
    // Needed before the search below, because every string contains the empty one and an empty
    // guide would pass.
    ASSERT_GT(guide.size(), 1000);
    // KAMPF_SOURCE_DIR has to be a string literal, as it is joined with the file name at compile
    // time. The file is read from the source tree when the test runs.
    QFile readme(QStringLiteral(KAMPF_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // The match is exact, including spaces and line ends. The file is opened without the Text
    // flag, so its line ends are compared as they are stored.
    EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains(guide));
}

TEST_F(MainWindow, HasItsCaptionAndOnlyACloseBoxAndKeepsTheMenuOutsideTheClientArea) {
    EXPECT_EQ(window().objectName(), "Form1");
    EXPECT_EQ(window().windowTitle(), "Korvath Kampfgenerator Version 1.0");
    const Qt::WindowFlags flags = window().windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // The client area must begin right below the menu bar, with no gap, as the control positions
    // are counted from there.
    EXPECT_EQ(window().centralWidget()->y(), window().menuBar()->height());
    // Large enough for the whole layout: GroupBox3 reaches 632 + 385 = 1017 across, and the lower
    // buttons end at 648 + 25 = 673.
    EXPECT_EQ(window().centralWidget()->minimumSize(), QSize(1020, 681));
}

TEST_F(MainWindow, OpensMaximizedAndRestoredHasAFixedClientAreaAtItsPlace) {
    Program started; // as the program starts, with a window never shown before
    started.start();
    TForm1& form = started.Form1();
    // Showing a window is asynchronous, so its state is only meaningful once the window system has
    // exposed it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.isMaximized());
    // Maximized, the controls keep their places and the extra space stays empty.
    EXPECT_EQ(form.findChild<QWidget*>("Button4")->pos(), QPoint(936, 648));

    form.showNormal();
    // Lets the event loop handle the state change, so that the size and position read below are
    // the restored ones.
    QTest::qWait(50);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.centralWidget()->size(), QSize(1020, 681));
    // Equal minimum and maximum sizes are what keeps the user from resizing the restored window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // For a top-level window pos() is the corner of the frame, not of the client area.
    EXPECT_EQ(form.pos(), QPoint(56, 122));
}

TEST_F(MainWindow, ScreenReaderNamesFieldsByTheirCaptionAndValuesByTheirMeaning) {
    auto accessible = [this](const char* name, QAccessible::Text what) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control(name));
        // The marker keeps a control without an accessible interface apart from one whose text is
        // empty.
        return iface != nullptr ? iface->text(what) : QStringLiteral("<none>");
    };
    struct Case {
        const char* control;
        const char* name;
        const char* description; // nullptr: not looked at
    };
    const Case cases[] = {
        {"Edit1", "Lebenspunkte:", nullptr},
        {"Edit16", "Lebenspunkte:", nullptr},
        {"Edit15", "Ausdauerpunkte:", nullptr},
        {"Edit19", "Stärke:", nullptr},
        {"Edit21", "Gewandheit:", nullptr},
        {"ListBox1", "Waffe:", nullptr},
        {"ListBox2", "Waffe:", nullptr},
        {"ComboBox1", "Rüstklasse", nullptr},
        {"ComboBox4", "Rüstungsschutz", nullptr},
        {"Label22", "0", "Kämpfer 1, LP verbleibend"},
        {"Label23", "0", "Kämpfer 2, LP verbleibend"},
        {"Label50", "0", "Kämpfer 2, Angriff gewürfelt"},
        {"Label61", "0", "Kämpfer 2, Abwehr gewürfelt"},
        {"Label78", "0", "Kämpfer 2, Gewandheit"},
        {"Label41", "0", "Kämpfer 2, Schaden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(accessible(c.control, QAccessible::Name), QString::fromUtf8(c.name));
        if (c.description != nullptr) {
            EXPECT_EQ(accessible(c.control, QAccessible::Description),
                      QString::fromUtf8(c.description));
        }
    }
    // Every value label of the event panel tells which fighter and which value it shows.
    QStringList descriptions;
    for (QLabel* label : control("GroupBox3")->findChildren<QLabel*>()) {
        // The value labels are recognised by their starting "0", so this must run before any round
        // is played. Label64 also holds a 0, but within a sentence, and is not picked.
        if (label->text() == "0") {
            descriptions << label->accessibleDescription();
        }
    }
    // Six values each in the LP/AP/damage, attack and defence blocks and eight in the last one
    // make 3 x 6 + 8 = 26. A new value label in the panel changes this number.
    EXPECT_EQ(descriptions.size(), 26);
    // removeDuplicates() alters the list and returns how many entries it took out, so the count
    // above has to be checked first.
    EXPECT_EQ(descriptions.removeDuplicates(), 0);
    // A single label without a description would pass the duplicate check, so the empty text is
    // looked for separately.
    EXPECT_FALSE(descriptions.contains(QString()));
}

} // namespace
} // namespace kampf::test
