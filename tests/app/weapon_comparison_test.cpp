// "Waffenvergleich" driven through the real windows: its rows against kampfprognose and the
// weapon check, "Übernehmen" as a person's choice, and a window that leaves the fight alone.
#include "forecast/weapon_comparison.h"

#include "app/fight_menu.h"
#include "app/weapon_comparison_window.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAccessible>
#include <QAction>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <map>

namespace kampf::test {
namespace {

enum Column { Weapon, Damage, OpponentLoses, SelfLoses, BothLose, Rounds, Bar };

QString percent(double share) {
    return QLocale(QLocale::German).toString(100.0 * share, 'f', 1) + QStringLiteral(" %");
}

class WeaponComparisonTest : public ProgramTest {
protected:
    WeaponComparisonWindow& comparison() { return program().fightMenu().weaponComparison(); }

    void open() {
        window().findChild<QAction*>("Waffenvergleich1")->trigger();
        ASSERT_TRUE(comparison().isVisible());
    }

    // Waits until the tab of fighter 1 or 2 (both with 0) holds every row of the state as it
    // stands.
    bool settle(int fighter = 0) {
        const auto busy = [&] {
            return (fighter != 2 && comparison().computing(1)) ||
                   (fighter != 1 && comparison().computing(2));
        };
        QDeadlineTimer deadline(60000);
        while (busy() && !deadline.hasExpired())
            QTest::qWait(5);
        return !busy();
    }

    QTableWidget* rows(int fighter) {
        return comparison().findChild<QTableWidget*>(QStringLiteral("Zeilen%1").arg(fighter));
    }
    QTableWidget* refused(int fighter) {
        return comparison().findChild<QTableWidget*>(QStringLiteral("Abgelehnt%1").arg(fighter));
    }

    // Each row's cells by the weapon's label, as the window shows them.
    std::map<QString, QStringList> shownRows(int fighter) {
        std::map<QString, QStringList> shown;
        QTableWidget* table = rows(fighter);
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            shown[cells[Weapon]] = cells;
        }
        return shown;
    }

    int rowOf(int fighter, const QString& label) {
        QTableWidget* table = rows(fighter);
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, Weapon)->text() == label)
                return r;
        return -1;
    }

    void selectRow(int fighter, const QString& label) {
        QTableWidget* table = rows(fighter);
        const int r = rowOf(fighter, label);
        ASSERT_GE(r, 0) << label.toStdString();
        table->scrollToItem(table->item(r, Weapon));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(r, Damage)).center());
        ASSERT_TRUE(table->item(r, Weapon)->isSelected());
    }

    void takeOver(int fighter, const QString& lp, const QString& attack, const QString& defence,
                  const QString& weapon) {
        type(fighter == 1 ? "Edit1" : "Edit16", lp);
        type(fighter == 1 ? "Edit3" : "Edit17", attack);
        type(fighter == 1 ? "Edit4" : "Edit18", defence);
        chooseWeapon(fighter == 1 ? "ListBox1" : "ListBox2", weapon);
        click(fighter == 1 ? "Button2" : "Button5");
    }

    // Everything the main window shows and holds of the fight: its panels, the fight, the
    // generator, the rounds, the dialogs' choices, and every label's text.
    // The forecast panel has settled first: it follows the fight on a worker of its own.
    std::pair<SavedFight, std::string> everything() {
        EXPECT_TRUE(waitForForecast(program()));
        QStringList labels;
        for (QLabel* label : window().findChildren<QLabel*>())
            if (label->window() == &window())
                labels << label->objectName() + "=" + label->text();
        return {program().captureFight(), labels.join('\n').toStdString()};
    }
};

// The tool's exact odds for a fight, as JSON.
QJsonObject toolJson(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(KAMPFPROGNOSE_BINARY), arguments + QStringList{"--json"});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

TEST_F(WeaponComparisonTest, RowsShowTheSameOddsAsKampfprognoseWithThatWeapon) {
    // Fighter 1 as the panel stands, never taken over; fighter 2 taken over with a weapon.
    type("Edit1", "22");
    type("Edit3", "12");
    type("Edit4", "9");
    takeOver(2, "19", "11", "10", "Langschwert");
    open();
    ASSERT_TRUE(settle());
    struct Case {
        QString label;
        QStringList weaponOptions;
        const char* code;
    };
    const Case cases[] = {
        {"Langschwert (1W6+1)", {"--waffe1", "Langschwert"}, "1W6+1"},
        {"Lanze – Sturmangriff (2W6+2)",
         {"--waffe1", "Lanze", "--modus1", "Sturmangriff"},
         "2W6+2"},
        {"Dolch (1W6-1)", {"--waffe1", "Dolch"}, "1W6-1"},
    };
    const std::map<QString, QStringList> shown = shownRows(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const QJsonObject odds =
            toolJson(QStringList{"--lp1", "22", "--angriff1", "12", "--abwehr1", "9", "--lp2", "19",
                                 "--angriff2", "11", "--abwehr2", "10", "--waffe2", "Langschwert"} +
                     c.weaponOptions);
        ASSERT_FALSE(odds.isEmpty());
        ASSERT_EQ(shown.count(c.label), 1U);
        const QStringList& cells = shown.at(c.label);
        EXPECT_EQ(cells[Damage], c.code);
        EXPECT_EQ(cells[OpponentLoses], percent(odds["nur2verliert"].toDouble()));
        EXPECT_EQ(cells[SelfLoses], percent(odds["nur1verliert"].toDouble()));
        EXPECT_EQ(cells[BothLose], percent(odds["beideVerlieren"].toDouble()));
        EXPECT_EQ(cells[Rounds],
                  QLocale(QLocale::German).toString(odds["rundenErwartet"].toDouble(), 'f', 2));
        EXPECT_EQ(cells[Bar], cells[OpponentLoses]);
    }
    // Fighter 2's tab compares against fighter 1, who was never taken over.
    EXPECT_EQ(rows(2)->rowCount(), 0);
    EXPECT_TRUE(comparison()
                    .findChild<QLabel*>("Hinweis2")
                    ->text()
                    .startsWith("Bitte erst für Kämpfer 1 „Werte übernehmen“ klicken"));
}

TEST_F(WeaponComparisonTest, RowsAreTheChoicesThePanelAllowsAndFollowItsChanges) {
    takeOver(2, "15", "10", "10", "Dolch");
    open();
    // Stärke and Geschick as typed, not taken over.
    type("Edit5", "60");
    type("Edit6", "30");
    ASSERT_TRUE(settle());
    const WeaponChoices expected = weaponChoices(1, 60, 30);
    std::set<QString> labels;
    for (const WeaponChoice& choice : expected.allowed)
        labels.insert(QString::fromStdString(choice.label()));
    std::set<QString> shownLabels;
    for (const auto& [label, cells] : shownRows(1))
        shownLabels.insert(label);
    EXPECT_EQ(shownLabels, labels);
    EXPECT_EQ(rows(1)->rowCount(), static_cast<int>(expected.allowed.size()));

    QTableWidget* turnedDown = refused(1);
    ASSERT_EQ(turnedDown->rowCount(), static_cast<int>(expected.refused.size()));
    EXPECT_EQ(turnedDown->item(0, 0)->text(), "Fuchtel (1W6+1)");
    EXPECT_EQ(turnedDown->item(0, 1)->text(),
              "Sie haben nicht die erforderlichen Basiseigenschaften (Stärke mindestens 61, "
              "nicht 60; Geschick mindestens 31, nicht 30)");
    EXPECT_EQ(turnedDown->item(0, 0)->foreground().color(),
              comparison().palette().color(QPalette::Disabled, QPalette::Text));

    // Best first.
    for (int r = 1; r < rows(1)->rowCount(); ++r)
        EXPECT_GE(rows(1)->item(r - 1, OpponentLoses)->data(Qt::UserRole).toDouble(),
                  rows(1)->item(r, OpponentLoses)->data(Qt::UserRole).toDouble());

    // A stronger fighter may carry the Fuchtel; nothing needs taking over for that.
    type("Edit5", "61");
    type("Edit6", "31");
    ASSERT_TRUE(settle());
    EXPECT_GE(rowOf(1, "Fuchtel (1W6+1)"), 0);
    EXPECT_EQ(rows(1)->rowCount(), static_cast<int>(weaponChoices(1, 61, 31).allowed.size()));
    // A field that holds no number says so instead of showing old rows.
    type("Edit1", "abc");
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(1)->rowCount(), 0);
    EXPECT_EQ(comparison().findChild<QLabel*>("Hinweis1")->text(),
              "Kämpfer 1: 'abc' ist kein gültiger Integerwert");
}

TEST_F(WeaponComparisonTest, UebernehmenChoosesWeaponAndModeAsAPersonWouldAndTakesNothingOver) {
    MessageBoxRecorder boxes;
    takeOver(1, "15", "10", "10", "Dolch");
    takeOver(2, "15", "10", "10", "Kurzschwert");
    open();
    ASSERT_TRUE(settle());
    const auto before = everything();

    auto* take = comparison().findChild<QPushButton*>("Uebernehmen");
    EXPECT_FALSE(take->isEnabled());
    selectRow(1, "Lanze – Sturmangriff (2W6+2)");
    ASSERT_TRUE(take->isEnabled());
    QTest::mouseClick(take, Qt::LeftButton);

    auto* list = control<QListWidget>("ListBox1");
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->row(list->selectedItems().first()), 12);
    AttackModeDialog& lanze = program().Form(3);
    EXPECT_EQ(modeDialog(3).selected, 1);
    EXPECT_FALSE(lanze.isVisible());
    // Nothing is taken over: the fight, the dice and the damage label are as they were.
    const auto after = everything();
    EXPECT_EQ(after.first.session, before.first.session);
    EXPECT_EQ(after.first.diceState, before.first.diceState);
    EXPECT_EQ(after.second, before.second);
    EXPECT_EQ(labelText("Label11"), "1W6-1");

    // "Werte übernehmen" then shows the dialog with the mode chosen, and its "OK" writes it.
    click("Button2");
    ASSERT_TRUE(lanze.isVisible());
    EXPECT_TRUE(lanze.findChild<QRadioButton*>("RadioButton2")->isChecked());
    EXPECT_EQ(labelText("Label11"), "1W6-1");
    QTest::mouseClick(lanze.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(labelText("Label11"), "2W6+2");

    // Fighter 2's tab and a weapon with one mode: its code is written by "Werte übernehmen".
    ASSERT_TRUE(settle());
    comparison().findChild<QTabWidget*>("Kaempfer")->setCurrentIndex(1);
    selectRow(2, "Langschwert (1W6+1)");
    QTest::mouseClick(take, Qt::LeftButton);
    EXPECT_EQ(labelText("Label41"), "1W6");
    click("Button5");
    EXPECT_EQ(labelText("Label41"), "1W6+1");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WeaponComparisonTest, AChangeReplacesTheRowsAndRowsOfAnOlderStateNeverShow) {
    takeOver(1, "1000", "10", "10", "Dolch");
    takeOver(2, "1000", "10", "10", "Langschwert");
    open();
    // Whatever of the long computation has come in, a new state replaces it. (Fighter 2's tab
    // goes on with LP 1000 against the fighter 1 taken over; it is not waited for.)
    type("Edit1", "30");
    ASSERT_TRUE(settle(1));
    FightSetup fight;
    fight.fighters[0].values = program().session().fighter1;
    fight.fighters[0].values.lp = 30;
    fight.fighters[1].values = program().session().fighter2;
    fight.fighters[1].damageText = "1W6+1";
    const std::vector<ComparisonRow> expected =
        compareWeapons(fight, 1, weaponChoices(1, 70, 70).allowed);
    const std::map<QString, QStringList> shown = shownRows(1);
    ASSERT_EQ(shown.size(), expected.size());
    for (const ComparisonRow& row : expected) {
        const QStringList& cells = shown.at(QString::fromStdString(row.choice.label()));
        EXPECT_EQ(cells[OpponentLoses], percent(row.opponentLoses));
        EXPECT_EQ(cells[SelfLoses], percent(row.selfLoses));
    }

    // "ab jetzt" follows the fight: after rounds the rows start from the LP left.
    takeOver(1, "30", "10", "10", "Dolch");
    takeOver(2, "30", "10", "10", "Langschwert");
    for (int round = 0; round < 20 && program().session().fighter2.lp == 30; ++round)
        click("Button1");
    comparison().findChild<QCheckBox*>("abJetzt")->setChecked(true);
    ASSERT_TRUE(settle());
    fight.fighters[0].values = program().session().fighter1;
    fight.fighters[1].values = program().session().fighter2;
    ASSERT_LT(fight.fighters[1].values.lp, 30);
    ASSERT_GT(fight.fighters[1].values.lp, 3);
    const ComparisonRow dolch = compareWeapons(fight, 1, {weaponChoices(1, 70, 70).allowed[0]})[0];
    EXPECT_EQ(shownRows(1).at("Dolch (1W6-1)")[OpponentLoses], percent(dolch.opponentLoses));
}

TEST_F(WeaponComparisonTest, OpeningAndUsingItNeverDrawsAndChangesNothingOfTheFight) {
    MessageBoxRecorder boxes;
    takeOver(1, "20", "10", "10", "Dolch");
    takeOver(2, "20", "10", "10", "Langschwert");
    click("Button1");
    const auto before = everything();

    open();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(comparison().isModal());
    EXPECT_EQ(comparison().parentWidget(), &window());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    comparison().findChild<QTabWidget*>("Kaempfer")->setCurrentIndex(1);
    comparison().findChild<QCheckBox*>("abJetzt")->setChecked(true);
    QHeaderView* header = rows(1)->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(Rounds) + 5, header->height() / 2));
    ASSERT_TRUE(settle());
    EXPECT_EQ(header->sortIndicatorSection(), Rounds);
    comparison().hide();

    const auto after = everything();
    EXPECT_TRUE(after.first == before.first);
    EXPECT_EQ(after.second, before.second);
    EXPECT_TRUE(boxes.boxes.empty());
    // The main window still plays its rounds while the window is open.
    open();
    click("Button1");
    EXPECT_EQ(program().captureFight().history.rounds().size(), 2U);
}

TEST_F(WeaponComparisonTest, ARowIsReadWithItsHeadersAndTheBarHasADescription) {
    takeOver(1, "15", "10", "10", "Dolch");
    takeOver(2, "15", "10", "10", "Dolch");
    open();
    ASSERT_TRUE(settle());
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(rows(1));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), "Waffen von Kämpfer 1");
    QAccessibleInterface* bar = table->tableInterface()->cellAt(0, Bar);
    ASSERT_NE(bar, nullptr);
    const QList<QAccessibleInterface*> headers = bar->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->text(QAccessible::Name), "Siegchance");
    // Qt hands the header cells over to the caller; registered, they can be let go.
    for (QAccessibleInterface* cell : headers)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
    const QString label = rows(1)->item(0, Weapon)->text();
    EXPECT_EQ(bar->text(QAccessible::Name), rows(1)->item(0, OpponentLoses)->text());
    EXPECT_EQ(bar->text(QAccessible::Description),
              "Balken: Kämpfer 1 gewinnt mit " + label + " in " +
                  rows(1)->item(0, OpponentLoses)->text() + " der Kämpfe");
}

} // namespace
} // namespace kampf::test
