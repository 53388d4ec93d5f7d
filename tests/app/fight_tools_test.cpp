// The window's additions: the forecast panel, the fight log and taking a round back, driven
// through the real windows. The specified fight must play out the same whatever they show.
#include "app/fight_log_window.h"
#include "app/fight_menu.h"
#include "app/forecast_panel.h"
#include "engine/attack_sentence.h"
#include "engine/round.h"
#include "engine/round_report.h"
#include "shell/fight_log_table.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <vector>

namespace kampf::test {
namespace {

using Numbers = std::array<QString, 26>;

// One fighter's entries: the panel's fields and a weapon.
struct Entries {
    // The defaults make `{}` a complete fighter. The order of the fields matters: the tests also
    // fill this struct by position, as in `{"30", "14", "9", "Dolch"}`, and as all four are
    // QString, a swapped order would still compile and type values into the wrong fields.
    QString lp = QStringLiteral("15");
    QString attack = QStringLiteral("10");
    QString defence = QStringLiteral("10");
    QString weapon = QStringLiteral("Langschwert");
};

// The helpers work through the window's own controls, found by name. line() and message() first
// wait for the forecast to settle, so what they return belongs to the current fight;
// shownMessage() does not wait and can catch the panel in the middle of a computation.
class FightTools : public ProgramTest {
protected:
    FightMenu& tools() { return program().fightMenu(); }
    ForecastPanel& forecast() { return tools().forecast(); }
    FightLogWindow& log() { return tools().log(); }

    // Types the three fields, picks the weapon and only then clicks the fighter's take-over
    // button, because the click is what hands the entries to the fight. Any fighter number other
    // than 1 means fighter 2.
    void enter(int fighter, const Entries& e) {
        type(fighter == 1 ? "Edit1" : "Edit16", e.lp);
        type(fighter == 1 ? "Edit3" : "Edit17", e.attack);
        type(fighter == 1 ? "Edit4" : "Edit18", e.defence);
        chooseWeapon(fighter == 1 ? "ListBox1" : "ListBox2", e.weapon);
        click(fighter == 1 ? "Button2" : "Button5");
    }

    // Reads the labels in the order of kReportLabels, so that two snapshots can be compared with a
    // plain ==, and a failure shows the whole round at once.
    Numbers shownNumbers() {
        Numbers numbers;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = labelText(kReportLabels[i]);
        return numbers;
    }

    // The lines of the forecast, as shown once it has settled on the fight as it stands.
    QString line(const char* name) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns a QString. After a timeout the text is still
        // read, and the test goes on with a failure noted.
        EXPECT_TRUE(waitForForecast(program()));
        return forecast().findChild<QLabel*>(name)->text();
    }
    QString message() {
        EXPECT_TRUE(waitForForecast(program()));
        return shownMessage();
    }
    // The message line right now, also while the odds are still being computed.
    QString shownMessage() {
        // isVisibleTo() asks whether the label would show if the panel did, so the answer does not
        // depend on the panel itself being on screen. A hidden label counts as no message, even if
        // an old text is still in it.
        auto* label = forecast().findChild<QLabel*>("Prognosehinweis");
        return label->isVisibleTo(&forecast()) ? label->text() : QString();
    }

    QAction* item(const char* name) { return window().findChild<QAction*>(name); }
};

QString percent(double share) {
    return QLocale(QLocale::German).toString(100.0 * share, 'f', 1) + QStringLiteral(" %");
}

TEST_F(FightTools, KampfMenuSitsBetweenDateiAndHilfeWithItsItems) {
    const QList<QAction*> menus = window().menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "Datei");
    EXPECT_EQ(menus[1]->text(), "Kampf");
    EXPECT_EQ(menus[2]->text(), "Kämpfer"); // the roster's menu
    EXPECT_EQ(menus[3]->text(), "Hilfe");
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        bool checkable;
    };
    // The entries stand in the menu's order, because the loop below pairs them with the actions by
    // index. The separator is an action as well and needs its own row with empty name and caption,
    // or the items after it would be compared with the wrong row.
    const Item expected[] = {
        {"EineRundegenerieren1", "Eine Runde generieren", QKeySequence("Ctrl+R"), false},
        {"WuerfelvomTisch1", "Würfel vom Tisch", QKeySequence(), true},
        {"NeueWuerfelfolge1", "Neue Würfelfolge", QKeySequence(), false},
        {"", "", QKeySequence(), false}, // a separator
        {"LetzteRundezurcknehmen1", "Letzte Runde zurücknehmen", QKeySequence("Ctrl+Z"), false},
        {"Kampfverlauf1", "Kampfverlauf…", QKeySequence("Ctrl+L"), false},
        {"Prognoseanzeigen1", "Prognose anzeigen", QKeySequence(), true},
        {"Waffenvergleich1", "Waffenvergleich…", QKeySequence(), false},
        {"Spieltischteilen1", "Spieltisch teilen…", QKeySequence(), false},
    };
    const QList<QAction*> actions = menus[1]->menu()->actions();
    // Must stop the test on a mismatch: the loop indexes `actions` by the size of `expected`.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        QAction* action = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(action->objectName(), expected[i].name);
        EXPECT_EQ(action->text(), QString::fromUtf8(expected[i].caption));
        EXPECT_EQ(action->shortcut(), expected[i].shortcut);
        EXPECT_EQ(action->isCheckable(), expected[i].checkable);
    }
    EXPECT_TRUE(actions[3]->isSeparator());
    // Dice from the table are off at start.
    EXPECT_FALSE(item("WuerfelvomTisch1")->isChecked());
    EXPECT_TRUE(item("Prognoseanzeigen1")->isChecked());
    // Nothing to take back at start.
    EXPECT_FALSE(item("LetzteRundezurcknehmen1")->isEnabled());
}

TEST_F(FightTools, ForecastStandsInTheFreeAreaAndTakesNoFocus) {
    // The geometry below is relative to the parent, so the rectangle's numbers only mean something
    // if the parent is the central widget.
    EXPECT_EQ(forecast().parentWidget(), window().centralWidget());
    const QRect place = forecast().geometry();
    // QRect takes a width and a height, so this area runs from x 632 to 632 + 386 - 1 = 1017 and
    // from y 264 to 264 + 357 - 1 = 620.
    EXPECT_TRUE(QRect(632, 264, 386, 357).contains(place)) << place.y() << " " << place.bottom();
    EXPECT_TRUE(forecast().isVisible());
    for (QWidget* widget : forecast().findChildren<QWidget*>())
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->objectName().toStdString();
}

TEST_F(FightTools, TheLastRoundIsSaidInWordsBetweenTheForecastAndTheFileLine) {
    QLabel& words = tools().lastRound();
    EXPECT_EQ(words.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(words.wordWrap());
    const QRect place = words.geometry();
    // The same area as the forecast's but 20 pixels taller, down to y 640. The two checks after it
    // keep the words off the forecast and off the file line.
    EXPECT_TRUE(QRect(632, 264, 386, 377).contains(place));
    EXPECT_FALSE(place.intersects(forecast().geometry()));
    EXPECT_FALSE(place.intersects(control<QLabel>("KampfDatei1")->geometry()));
    EXPECT_EQ(words.text(), "");

    MessageBoxRecorder recorder;
    enter(1, {});
    // Only the weapon differs from the defaults. The two rounds that follow are both needed: after
    // the first take-back one round is left to be put into words, after the second none is.
    enter(2, {.weapon = QStringLiteral("Kurzschwert")});
    click("Button1");
    click("Button1");
    const PlayedRound& last = window().history().rounds().back();
    // The expected words are made from the session before and after the round, one sentence for
    // each element, so the label has to agree with the stored history and not with a text written
    // out here.
    const auto [first, second] = roundSentences(last.before, last.after);
    EXPECT_EQ(words.text(), QString::fromStdString(first + "\n" + second));
    EXPECT_TRUE(words.text().startsWith("Kämpfer 1 greift an: "));
    EXPECT_EQ(words.accessibleName(), words.text());

    tools().takeBack();
    // After one take-back the newest entry of the history is the first round, and the label must
    // go back to that round's words rather than keep the second's or turn empty.
    const PlayedRound& first1 = window().history().rounds().back();
    EXPECT_EQ(words.text().toStdString(), roundSentences(first1.before, first1.after)[0] + "\n" +
                                              roundSentences(first1.before, first1.after)[1]);
    tools().takeBack();
    EXPECT_EQ(words.text(), "");
}

TEST_F(FightTools, ForecastSaysWhyAFighterWithoutAWeaponDealsNoDamage) {
    MessageBoxRecorder recorder;
    enter(1, {});
    click("Button5"); // fighter 2 with no weapon chosen
    // Without a weapon fighter 2 costs fighter 1 nothing, so fighter 1 cannot lose and the whole
    // probability falls on fighter 2.
    EXPECT_EQ(line("Verliert2"), "Kämpfer 2 verliert: 100,0 %");
    EXPECT_EQ(line("KeinSchaden"), "Kämpfer 2 richtet keinen Schaden an: keine Waffe gewählt");
    EXPECT_TRUE(forecast().findChild<QLabel*>("KeinSchaden")->isVisibleTo(&forecast()));

    enter(2, {});
    EXPECT_EQ(line("KeinSchaden"), "");
    EXPECT_FALSE(forecast().findChild<QLabel*>("KeinSchaden")->isVisibleTo(&forecast()));
}

TEST_F(FightTools, ForecastSaysWhyUntilBothAreTakenOverAndOnceTheFightIsDecided) {
    MessageBoxRecorder recorder;
    EXPECT_EQ(message(), "Noch keine Prognose: Bitte erst für beide Kämpfer „Werte übernehmen“ "
                         "klicken.");
    // One fighter taken over is not enough; the message has to stay until the second one follows.
    enter(1, {});
    EXPECT_FALSE(message().isEmpty());
    // A take-over that stops at its very first field stores nothing: still no forecast.
    type("Edit16", "abc");
    click("Button5");
    EXPECT_TRUE(message().startsWith("Noch keine Prognose")) << message().toStdString();
    enter(2, {});
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(line("Verliert1").startsWith("Kämpfer 1 verliert: "));

    // Far too many LP for the exact odds.
    type("Edit1", "1001");
    // 1001 is one above the upper limit of 1.000 named in the message. The take-over itself goes
    // through; it is the forecast that declines.
    click("Button2");
    EXPECT_EQ(message(), "Keine Prognose: Sie wird nur für LP von -1.000.000 bis 1.000 berechnet.");
    type("Edit1", "4");
    click("Button2");
    // With 4 LP the fight is soon over. The limit of 100 rounds keeps a fight that never ends from
    // hanging the test; the message check below would then fail instead.
    for (int round = 0; round < 100 && control("Button1")->isEnabled(); ++round)
        click("Button1");
    EXPECT_EQ(message(), "Der Kampf ist entschieden.");
    // Taking the deciding round back gives the odds again; a new fight waits for both fighters.
    item("LetzteRundezurcknehmen1")->trigger();
    EXPECT_EQ(message(), "");
    item("NeuKampf1gegen11")->trigger();
    EXPECT_TRUE(message().startsWith("Noch keine Prognose"));
}

TEST_F(FightTools, AFightFileWhoseHitCouldCostMoreThanTheOddsHoldGetsAReasonNotAComputation) {
    // No damage code on the panel keeps the stored damage, which a file may set to anything.
    SavedFight fight = program().captureFight();
    // 40 LP on both sides lies well inside the range the forecast accepts, so the damage set below
    // is the one reason left for it to decline.
    fight.session.fighter1.lp = 40;
    fight.session.fighter2.lp = 40;
    // The largest value a signed 32-bit integer can hold.
    fight.session.fighter1.damage = 2147483647;
    QTemporaryDir folder;
    QFile file(folder.filePath("treffer.kampf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(writeFightFile(fight)));
    // Closing flushes the buffered bytes to disk; the program opens the file by its name and would
    // otherwise find it incomplete.
    file.close();
    ASSERT_TRUE(program().fightFiles().open(file.fileName()));
    // Asked before message(), which waits for the forecast to settle and would hide a computation
    // that had been started.
    EXPECT_FALSE(forecast().computing());
    EXPECT_EQ(message(), "Keine Prognose: Sie wird nur berechnet, solange ein Treffer höchstens "
                         "1.000 LP kostet.");
}

TEST_F(FightTools, EachNumberOfTheForecastIsReadWithWhatItMeans) {
    enter(1, {});
    enter(2, {});
    for (const char* name :
         {"Verliert1", "Verliert2", "VerlierenBeide", "KeinEnde", "RundenErwartet"}) {
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(forecast().findChild<QLabel*>(name));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), line(name)) << name;
        EXPECT_TRUE(line(name).contains(": ")) << name;
    }
    // The chart reads its bars: "1: 0,0 %; 2: 1,2 %; …".
    QWidget* chart = forecast().findChild<QWidget*>("Prognosediagramm");
    // Read after the loop, whose calls of line() have already waited for the odds, so the chart is
    // up to date as well.
    EXPECT_TRUE(chart->accessibleDescription().startsWith("1: 0,0 %; 2: "));
}

// The tool's exact odds for the fight as the window holds it, asked for in the middle of it.
QJsonObject toolOdds(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(KAMPFPROGNOSE_BINARY), arguments + QStringList{"--json"});
    // A tool that does not finish within 20 seconds or ends with an error gives an empty object,
    // which the caller has to test for: a missing key would otherwise read as 0.0 and pass for
    // real odds.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

TEST_F(FightTools, ForecastShowsTheSameOddsAsKampfprognoseForTheFightAsItStands) {
    MessageBoxRecorder recorder;
    struct Case {
        Entries f1, f2;
        const char* code1;
        const char* code2;
        int rounds; // played before the comparison
    };
    // The rounds played first make the current LP part from the starting LP, so the second and
    // third case also show that the panel goes by the fight as it stands and not by the entries.
    const Case cases[] = {
        {{}, {}, "1W6+1", "1W6+1", 0},
        {{"30", "14", "9", "Dolch"}, {"22", "11", "12", "Langschwert"}, "1W6-1", "1W6+1", 3},
        {{"60", "16", "5", "Kurzschwert"}, {"45", "9", "14", "Langschwert"}, "1W6", "1W6+1", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f1.lp.toStdString());
        item("NeuKampf1gegen11")->trigger();
        enter(1, c.f1);
        enter(2, c.f2);
        for (int round = 0; round < c.rounds; ++round)
            click("Button1");
        // The fight must still be open after these rounds; once it is decided, the panel shows a
        // message that it is over in place of a forecast.
        ASSERT_TRUE(control("Button1")->isEnabled());
        // The tool is given these damage codes, so they must be the ones the window derived from
        // the weapons. Otherwise the odds could differ merely because the two were asked about
        // different fights.
        ASSERT_EQ(labelText("Label11"), c.code1);
        ASSERT_EQ(labelText("Label41"), c.code2);
        // `--lp1` and `--lp2` get the LP as entered, `--jetzt-lp1` and `--jetzt-lp2` the LP left
        // in the session. For the second case that is 30 at the start and, as the current value,
        // whatever three rounds have left.
        const QJsonObject odds = toolOdds({
            "--lp1",       c.f1.lp,
            "--angriff1",  c.f1.attack,
            "--abwehr1",   c.f1.defence,
            "--schaden1",  c.code1,
            "--jetzt-lp1", QString::number(program().session().fighter1.lp),
            "--lp2",       c.f2.lp,
            "--angriff2",  c.f2.attack,
            "--abwehr2",   c.f2.defence,
            "--schaden2",  c.code2,
            "--jetzt-lp2", QString::number(program().session().fighter2.lp),
        });
        ASSERT_FALSE(odds.isEmpty());
        EXPECT_EQ(line("Verliert1"),
                  "Kämpfer 1 verliert: " + percent(odds["nur1verliert"].toDouble()));
        EXPECT_EQ(line("Verliert2"),
                  "Kämpfer 2 verliert: " + percent(odds["nur2verliert"].toDouble()));
        EXPECT_EQ(line("VerlierenBeide"),
                  "Beide verlieren: " + percent(odds["beideVerlieren"].toDouble()));
        EXPECT_EQ(line("KeinEnde"), "Kein Ende möglich: " + percent(odds["keinEnde"].toDouble()));
        EXPECT_EQ(line("RundenErwartet"),
                  "Weitere Runden im Mittel: " +
                      QLocale(QLocale::German).toString(odds["rundenErwartet"].toDouble(), 'f', 1));
    }
}

TEST_F(FightTools, LargeFightIsComputedAwayFromTheWindowAndAStaleResultIsDropped) {
    // 1000 LP is the most the forecast accepts, which makes this the largest fight in LP that it
    // will compute.
    enter(1, {"1000", "10", "10", "Langschwert"});
    enter(2, {"1000", "10", "10", "Langschwert"});
    // Either it came within the wait, or the panel says it is coming.
    if (forecast().computing()) {
        EXPECT_EQ(shownMessage(), "wird berechnet …");
    }
    // The fight changes while the odds are computed: only the newest fight's odds show.
    enter(1, {"999", "10", "10", "Langschwert"});
    type("Edit16", "8");
    click("Button5");
    // Created after the last change, so it misses a result that has already come; hence the check
    // of computing() before the wait. The wait ends at the first signal, and the line after it
    // holds on until no computation is running.
    QSignalSpy settled(&forecast(), &ForecastPanel::settled);
    // Upper bounds only: LP 1000 on each side takes long in the sanitizer build on a busy machine.
    if (forecast().computing()) {
        ASSERT_TRUE(settled.wait(60000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!forecast().computing(), 60000);
    QTest::qWait(50); // results for older fights would arrive here
    EXPECT_EQ(message(), "");
    // LP 999 against 8: fighter 2 all but surely loses, unlike in the fights before.
    const ExactOdds odds = computeExactOdds(forecast().currentFight());
    EXPECT_GT(odds.only2Loses, 0.99);
    EXPECT_EQ(line("Verliert2"), "Kämpfer 2 verliert: " + percent(odds.only2Loses));
}

TEST_F(FightTools, HiddenForecastComputesNothingAndCatchesUpWhenShown) {
    enter(1, {});
    enter(2, {});
    // line() waits, so the panel has settled before it is hidden, and no late result can be
    // counted by the spy below.
    const QString before = line("Verliert1");
    item("Prognoseanzeigen1")->trigger();
    EXPECT_FALSE(forecast().isVisible());
    QSignalSpy settled(&forecast(), &ForecastPanel::settled);
    enter(1, {"40", "18", "10", "Langschwert"});
    click("Button1");
    EXPECT_EQ(settled.count(), 0);
    EXPECT_FALSE(forecast().computing());
    EXPECT_EQ(line("Verliert1"), before);
    item("Prognoseanzeigen1")->trigger();
    EXPECT_TRUE(forecast().isVisible());
    ASSERT_TRUE(waitForForecast(program()));
    // The take-over and the round changed the fight twice while the panel was hidden. Showing it
    // leads to one computation for the newest state, not to one for each change.
    EXPECT_EQ(settled.count(), 1);
    EXPECT_NE(line("Verliert1"), before);
}

TEST_F(FightTools, TakingRoundsBackToTheFirstAndPlayingOnRepeatsTheSameRounds) {
    MessageBoxRecorder recorder;
    enter(1, {});
    enter(2, {});
    log().show();
    const QString lineAtStart = labelText("Label64");
    std::vector<Numbers> played;
    std::vector<QString> lines;
    // The limit of 100 rounds keeps an endless fight from hanging the test; the check below that
    // the button is disabled then reports it.
    while (control("Button1")->isEnabled() && played.size() < 100) {
        click("Button1");
        played.push_back(shownNumbers());
        lines.push_back(labelText("Label64"));
    }
    // At least two rounds, so that the loop below goes through both of its branches: back to an
    // earlier round and back to the start.
    ASSERT_GE(played.size(), 2U);
    ASSERT_FALSE(control("Button1")->isEnabled());
    const CombatSession atEnd = program().session();
    const std::size_t boxes = recorder.boxes.size();

    // `left` is the number of rounds remaining after the take-back. With three rounds played it
    // runs 2, 1, 0: at 2 the window must show the second round, `played[1]`, and at 0 the state
    // before the first.
    for (std::size_t left = played.size(); left-- > 0;) {
        SCOPED_TRACE(left);
        // A disabled QAction ignores trigger(), so without this check a wrongly disabled item
        // would only show up as puzzling numbers further down.
        ASSERT_TRUE(item("LetzteRundezurcknehmen1")->isEnabled());
        item("LetzteRundezurcknehmen1")->trigger();
        // A loss taken back enables the round button again.
        EXPECT_TRUE(control("Button1")->isEnabled());
        EXPECT_EQ(log().model().rowCount(), static_cast<int>(left));
        if (left > 0) {
            EXPECT_EQ(shownNumbers(), played[left - 1]);
            EXPECT_EQ(labelText("Label64"), lines[left - 1]);
        } else {
            Numbers zeros;
            zeros.fill(QStringLiteral("0"));
            EXPECT_EQ(shownNumbers(), zeros);
            EXPECT_EQ(labelText("Label64"), lineAtStart);
        }
    }
    EXPECT_FALSE(item("LetzteRundezurcknehmen1")->isEnabled());
    EXPECT_EQ(recorder.boxes.size(), boxes); // taking back announces nothing

    // The same numbers can only come again if taking a round back also puts the dice back to where
    // they stood before it; restoring the LP alone would give different rounds.
    for (std::size_t round = 0; round < played.size(); ++round) {
        ASSERT_TRUE(control("Button1")->isEnabled()) << round;
        click("Button1");
        EXPECT_EQ(shownNumbers(), played[round]) << round;
        EXPECT_EQ(labelText("Label64"), lines[round]);
    }
    EXPECT_FALSE(control("Button1")->isEnabled());
    // The session is compared as a whole, so differences that none of the labels show would be
    // found too.
    EXPECT_EQ(program().session(), atEnd);
    // The deciding round was played a second time and must announce the end again, so the number
    // of boxes is exactly doubled.
    EXPECT_EQ(recorder.boxes.size(), 2 * boxes);
}

TEST_F(FightTools, NeueWuerfelfolgeChangesTheRoundsToComeAndTakingBackKeepsIt) {
    MessageBoxRecorder recorder;
    // With 1000 LP each, five rounds leave both fighters far from the end, so the round button
    // stays enabled throughout.
    enter(1, {QStringLiteral("1000")});
    enter(2, {QStringLiteral("1000")});
    const auto playFive = [this] {
        std::vector<PlayedRound> rounds;
        for (int round = 0; round < 5; ++round) {
            click("Button1");
            // Stored as a copy, because the rounds are taken out of the history again before they
            // are compared.
            rounds.push_back(window().history().rounds().back());
        }
        return rounds;
    };
    const auto takeBackFive = [this] {
        for (int round = 0; round < 5; ++round)
            tools().takeBack();
    };
    const std::vector<PlayedRound> fixed = playFive();
    takeBackFive();
    const CombatSession start = program().session();
    // All five rounds are taken back here, so this is the dice state from which the first of them
    // was rolled.
    const std::uint64_t fixedState = program().captureFight().diceState;

    // Off until chosen: taken back, the same rounds come again.
    EXPECT_EQ(playFive(), fixed);
    takeBackFive();
    item("NeueWuerfelfolge1")->trigger();
    const std::uint64_t seeded = program().captureFight().diceState;
    EXPECT_NE(seeded, fixedState);
    EXPECT_EQ(program().session(), start) << "no round is played";
    const std::vector<PlayedRound> fresh = playFive();
    // The draws are compared on their own, apart from the sessions stored with each round, to show
    // that the dice themselves fell differently.
    std::vector<RoundDraw> fixedDraws;
    std::vector<RoundDraw> freshDraws;
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        fixedDraws.push_back(fixed[i].draw);
        freshDraws.push_back(fresh[i].draw);
    }
    EXPECT_NE(freshDraws, fixedDraws);
    // The rounds are the new sequence's own, and taking them back keeps it.
    CombatSession expected = start;
    // Plays the five rounds once more with the engine alone, from the captured dice state. Both
    // fighters carry the Langschwert, whose damage code is 1W6+1.
    Dice dice(seeded);
    for (int round = 0; round < 5; ++round)
        resolveRound(expected, dice, "1W6+1", "1W6+1");
    EXPECT_EQ(program().session(), expected);
    takeBackFive();
    EXPECT_EQ(playFive(), fresh);
}

TEST_F(FightTools, LogIsAnOwnedNonModalWindowThatFollowsTheFight) {
    MessageBoxRecorder recorder;
    enter(1, {});
    enter(2, {});
    // Played before the log is opened for the first time; the three rows expected below include
    // this round.
    click("Button1");
    item("Kampfverlauf1")->trigger();
    ASSERT_TRUE(log().isVisible());
    EXPECT_EQ(log().windowTitle(), "Kampfverlauf");
    EXPECT_EQ(log().parentWidget(), &window());
    EXPECT_FALSE(log().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&log());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Dialog);

    // The main window still works with the log open, and the log takes each round.
    click("Button1");
    click("Button1");
    auto* table = log().findChild<QTableView*>("Verlaufstabelle");
    ASSERT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "LP K1");
    // Row 2 is the third round, the one the main window is showing now, so its cells can be
    // compared with the labels directly. Column 0 holds the number of the round.
    EXPECT_EQ(table->model()->index(2, 0).data().toString(), "3");
    EXPECT_EQ(table->model()->index(2, 1).data().toString(), labelText("Label22"));
    EXPECT_EQ(table->model()->index(2, 26).data().toString(), labelText("Label78"));

    QTest::mouseClick(log().findChild<QPushButton*>("Kopieren"), Qt::LeftButton);
    // The clipboard gets the whole history although nothing was selected in the table.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromStdString(logTabSeparated(window().history().rounds())));

    // A log closed meanwhile catches up when opened again; a new fight empties it.
    log().close();
    click("Button1");
    log().show();
    EXPECT_EQ(table->model()->rowCount(), 4);
    item("NeuKampf1gegen11")->trigger();
    EXPECT_EQ(table->model()->rowCount(), 0);
}

TEST_F(FightTools, TheMainWindowsShortcutsWorkWhileTheLogHasTheFocus) {
    MessageBoxRecorder recorder;
    enter(1, {});
    enter(2, {});
    click("Button1");
    click("Button1");
    item("Kampfverlauf1")->trigger();
    // The offscreen platform hands activation back to the main window; the user's click into
    // the log is what makes it the active window.
    QApplication::setActiveWindow(&log());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&log()));
    auto* table = log().findChild<QTableView*>("Verlaufstabelle");
    table->setFocus();
    ASSERT_TRUE(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window().history().rounds().size(), 1U);
    EXPECT_EQ(log().model().rowCount(), 1);
    // The same keys as the menu's items, none left out.
    for (QAction* action : window().findChildren<QAction*>()) {
        // By default a Qt shortcut works only while the window its action belongs to is active.
        // The log is a window of its own, so every action with a shortcut has to be added to it as
        // well; a new menu item with a shortcut that is left out fails here.
        if (!action->shortcut().isEmpty()) {
            EXPECT_TRUE(log().actions().contains(action)) << action->text().toStdString();
        }
    }
}

TEST_F(FightTools, TheLogKeepsThePlaceTheUserGaveIt) {
    log().show();
    const QPoint first = log().pos();
    // Moved away from where the log was first placed, so that reopening it with a fresh placement
    // would be noticed.
    const QPoint moved = first + QPoint(-40, 30);
    log().move(moved);
    log().close();
    item("Kampfverlauf1")->trigger();
    EXPECT_EQ(log().pos(), moved);
}

TEST_F(FightTools, LogColumnsFitTheirHeadingsAndCells) {
    MessageBoxRecorder recorder;
    enter(1, {QStringLiteral("40")});
    enter(2, {QStringLiteral("5")});
    while (control("Button1")->isEnabled())
        click("Button1");
    log().show();
    auto* table = log().findChild<QTableView*>("Verlaufstabelle");
    const QAbstractItemModel& model = *table->model();
    // The last round decides the fight, so its loser cell is filled. Without that text the column
    // would be measured by its heading alone.
    const QModelIndex loser = model.index(model.rowCount() - 1, kLogLoserColumn);
    ASSERT_FALSE(loser.data().toString().isEmpty()) << "the last round names its loser";
    QHeaderView* header = table->horizontalHeader();
    // Each column in turn is the current one, as when the user clicks into it: a heading that
    // is highlighted then is drawn bold.
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString heading = model.headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(heading.toStdString());
        table->setCurrentIndex(model.index(0, column));
        QFont font = header->font();
        font.setBold(header->highlightSections());
        int widest = QFontMetrics(font).horizontalAdvance(heading);
        for (int row = 0; row < model.rowCount(); ++row)
            widest = std::max(widest, table->fontMetrics().horizontalAdvance(
                                          model.index(row, column).data().toString()));
        // Each column must be as wide as its widest text, heading or cell, plus 4 pixels.
        EXPECT_GE(header->sectionSize(column), widest + 4);
    }
}

TEST(FightLogPlace, BesideTheEventPanelAndForecastIfTheScreenAllowsElseBelow) {
    // On the screen: the main window's designed area at (56, 150), 1020 x 681; the event panel
    // and the forecast at its client (632, 0) to (1017, 620).
    const QRect designed(56, 150, 1020, 681);
    const QRect covered(56 + 632, 150, 385, 620);
    const QMargins frame(4, 24, 4, 4);
    const QSize preferred(900, 360);
    struct Case {
        const char* name;
        QRect screen;
        bool beside;
        bool below;
    };
    // Beside needs room right of x 1072: the wide screen has 1487 pixels there, and the log with
    // its frame takes 900 + 8. The tall screen has only 207 there but 369 below y 830; as 360 + 28
    // = 388 is more than that, the log must also be made lower. On the small screen the main
    // window itself reaches over the edge, so only staying on the screen and the least width are
    // asked for.
    const Case cases[] = {
        {"wide screen", QRect(0, 0, 2560, 1440), true, false},
        {"tall screen", QRect(0, 0, 1280, 1200), false, true},
        {"small screen", QRect(0, 0, 1024, 768), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect place = placeLog(c.screen, designed, covered, preferred, frame);
        // The frame is added before comparing, so that the title bar and borders, and not just the
        // contents, stay on the screen and off the covered area.
        const QRect outer = place.marginsAdded(frame);
        EXPECT_TRUE(c.screen.contains(outer));
        if (c.beside) {
            EXPECT_GT(outer.left(), covered.right());
        }
        if (c.below) {
            EXPECT_GT(outer.top(), designed.bottom());
        }
        if (c.beside || c.below) {
            EXPECT_FALSE(outer.intersects(covered));
        }
        EXPECT_GE(place.width(), 480);
    }
}

TEST_F(FightTools, SavingWritesTheCsvWholeOrSaysWhyInGerman) {
    MessageBoxRecorder recorder;
    enter(1, {});
    enter(2, {});
    click("Button1");
    click("Button1");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("verlauf.csv");
    // Stands in for the file dialog, which would otherwise wait for a user.
    log().setFileNameChooser([&](QWidget*) { return path; });
    log().show();
    QTest::mouseClick(log().findChild<QPushButton*>("Speichern"), Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the complete contents with the CSV of the history, so a file cut short would fail
    // as well.
    EXPECT_EQ(file.readAll().toStdString(), logCsv(window().history().rounds()));
    EXPECT_TRUE(recorder.boxes.empty());

    // A folder that does not exist: a German box, and no file at all.
    const QString nowhere = folder.filePath("fehlt/verlauf.csv");
    log().setFileNameChooser([&](QWidget*) { return nowhere; });
    QTest::mouseClick(log().findChild<QPushButton*>("Speichern"), Qt::LeftButton);
    ASSERT_EQ(recorder.boxes.size(), 1U);
    EXPECT_EQ(recorder.boxes[0].caption, "Fehler");
    EXPECT_TRUE(recorder.boxes[0].text.startsWith("Der Kampfverlauf konnte nicht in „"));
    EXPECT_FALSE(QFile::exists(nowhere));
    // Cancelling the file dialog writes nothing and says nothing.
    log().setFileNameChooser([](QWidget*) { return QString(); });
    QTest::mouseClick(log().findChild<QPushButton*>("Speichern"), Qt::LeftButton);
    EXPECT_EQ(recorder.boxes.size(), 1U);
}

TEST(FightLogModel, FollowsAHistoryReplacedAsAWhole) {
    // Sets only the round's number and fighter 1's LP and leaves the rest at its defaults, so two
    // rounds made with the same arguments are equal.
    const auto roundOf = [](std::int32_t number, std::int32_t lp) {
        PlayedRound round;
        round.after.roundCount = number;
        round.after.fighter1.lp = lp;
        return round;
    };
    FightLogModel model;
    model.follow({roundOf(1, 20), roundOf(2, 18), roundOf(3, 15)});
    ASSERT_EQ(model.rowCount(), 3);
    // A fight put back from elsewhere shares only its first round with the shown one.
    model.follow({roundOf(1, 20), roundOf(2, 11)});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1, 1).data().toString(), "11");
    model.follow({});
    EXPECT_EQ(model.rowCount(), 0);
}

// The ground rule's fight, on a fresh program: entries typed, weapons clicked, rounds clicked
// to the end. `prepare` works the additions first. Returns the 26 numbers of every round.
std::vector<Numbers> pinnedFight(const std::function<void(Program&)>& prepare,
                                 CombatSession* takenOver = nullptr) {
    // Declared before the program and therefore destroyed after it, so it is there for the
    // program's whole life.
    MessageBoxRecorder recorder;
    Program program;
    TForm1& window = program.Form1();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Runs once the window is on screen and before anything is entered, so the additions stay in
    // the chosen state from the first entry to the last round.
    prepare(program);
    const auto edit = [&](const char* name, const char* text) {
        auto* field = window.findChild<QLineEdit*>(name);
        field->setFocus();
        // The old text is selected and deleted first; keys typed into a filled field would be
        // added to what it already holds.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    };
    const auto weapon = [&](const char* list, int row) {
        auto* weapons = window.findChild<QListWidget*>(list);
        // The row has to be scrolled into view first, because the click goes to a position inside
        // the viewport, and the rectangle of a row further down would lie outside it.
        weapons->scrollToItem(weapons->item(row));
        QTest::mouseClick(weapons->viewport(), Qt::LeftButton, {},
                          weapons->visualItemRect(weapons->item(row)).center());
    };
    edit("Edit1", "40");
    edit("Edit3", "13");
    edit("Edit16", "35");
    edit("Edit18", "12");
    weapon("ListBox1", 2);
    weapon("ListBox2", 6);
    QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>("Button5"), Qt::LeftButton);
    // Taken after both fighters are taken over and before the first round, so a caller can replay
    // the same fight from here.
    if (takenOver != nullptr)
        *takenOver = program.session();
    auto* button = window.findChild<QPushButton*>("Button1");
    std::vector<Numbers> rounds;
    while (button->isEnabled() && rounds.size() < 200) {
        QTest::mouseClick(button, Qt::LeftButton);
        Numbers numbers;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = window.findChild<QLabel*>(kReportLabels[i])->text();
        rounds.push_back(numbers);
    }
    return rounds;
}

TEST(GroundRule, TheSameFightGivesTheSameNumbersWithForecastShownHiddenAndLogOpen) {
    CombatSession start;
    // The first run leaves everything as the program starts, with the forecast shown and the log
    // closed. It is the measure for the other two and also supplies the starting session.
    const std::vector<Numbers> shown = pinnedFight([](Program&) {}, &start);
    const std::vector<Numbers> hidden =
        pinnedFight([](Program& p) { p.fightMenu().forecastAction().trigger(); });
    const std::vector<Numbers> logOpen =
        pinnedFight([](Program& p) { p.fightMenu().logAction().trigger(); });
    ASSERT_GE(shown.size(), 5U);
    EXPECT_EQ(hidden, shown);
    EXPECT_EQ(logOpen, shown);

    // And it is the fight the round itself plays from the generator's fixed start.
    Dice dice;
    CombatSession session = start;
    for (std::size_t round = 0; round < shown.size(); ++round) {
        // The damage codes belong to the weapons clicked in rows 2 and 6 of the two lists.
        // Clicking other rows in pinnedFight() means changing the codes here.
        resolveRound(session, dice, "1W6", "1W6+1");
        const RoundReport report(session);
        // The report numbers its values in the order of kReportLabels, so index i means the same
        // value on both sides. ASSERT stops at the first difference, as the rounds after it build
        // on the one that went wrong.
        for (std::size_t i = 0; i < 26; ++i)
            ASSERT_EQ(shown[round][i], QString::number(report.number(i))) << round << " " << i;
    }
}

} // namespace
} // namespace kampf::test
