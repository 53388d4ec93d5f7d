// "Spieltisch": sharing the fight with devices on the network (here on loopback only), a device
// allowed to roll for fighter 1 filling the window's "Würfe dieser Runde", and the round that
// follows being the core's round from those faces.
#include "app/table_sharing.h"

#include "app/fight_menu.h"
#include "app/table_dice_dialog.h"
#include "engine/round.h"
#include "table/table_message.h"
#include "tableserver/table_host.h"
#include "tableserver/table_window.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/tableserver/live_client.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPluginLoader>
#include <QTableWidget>
#include <QTemporaryDir>

namespace kampf::test {
namespace {

using Json = nlohmann::json;

class TableSharingTest : public ProgramTest {
protected:
    void SetUp() override {
        qputenv("KAMPF_TISCH_ADRESSE", "127.0.0.1");
        // A page of this test's own: the table is shared from a folder that holds one.
        ASSERT_TRUE(site_.isValid());
        QFile page(site_.filePath(QStringLiteral("tisch.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<!doctype html><title>Tisch</title>");
        page.close();
        qputenv("KAMPF_TISCH_SEITE", site_.path().toLocal8Bit());
        ProgramTest::SetUp();
        sharing = window().findChild<TableSharing*>();
        ASSERT_NE(sharing, nullptr);
    }

    void setUpFight() {
        const std::array<const char*, 7> fields1{"Edit1", "Edit2", "Edit3", "Edit4",
                                                 "Edit5", "Edit6", "Edit7"};
        const std::array<const char*, 7> fields2{"Edit16", "Edit15", "Edit17", "Edit18",
                                                 "Edit19", "Edit20", "Edit21"};
        // 4711 goes into Edit3, fighter 1's attack value. It is unlike the other numbers of the
        // fight, so a search through the raw frames shows whether the value got out.
        const std::array<int, 7> values1{30, 30, 4711, 9, 70, 70, 70};
        const std::array<int, 7> values2{30, 30, 13, 8, 70, 70, 70};
        for (std::size_t i = 0; i < 7; ++i) {
            type(fields1[i], QString::number(values1[i]));
            type(fields2[i], QString::number(values2[i]));
        }
        chooseWeapon("ListBox1", "Bihänder");
        chooseWeapon("ListBox2", "Kurzschwert");
        click("Button2");
        click("Button5");
    }

    std::string viewerToken() {
        // The link ends in "#" and the token, and section 1 is all that follows the "#". table()
        // is null until sharing has been triggered, so this must not be called earlier.
        return sharing->table()->host().link("127.0.0.1").section('#', 1).toStdString();
    }

    TableSharing* sharing = nullptr;
    MessageBoxRecorder recorder_;
    QTemporaryDir site_;
};

// A build without the page: the table still shares, but the user is told first why the devices
// get nothing, and only once.
TEST_F(TableSharingTest, AMissingPageIsSaidBeforeTheTableIsShared) {
    QTemporaryDir empty;
    qputenv("KAMPF_TISCH_SEITE", empty.path().toLocal8Bit());
    bool sharedYet = true;
    recorder_.onShow = [&](const ShownBox&) {
        sharedYet = sharing->table() != nullptr && sharing->table()->sharing();
    };
    ASSERT_TRUE(sharing->share());
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0].caption, "Spieltisch");
    EXPECT_TRUE(
        recorder_.boxes[0].text.startsWith("Die Seite für die Geräte am Tisch fehlt: Im Ordner „" +
                                           empty.path() + "“ steht keine tisch.html."))
        << recorder_.boxes[0].text.toStdString();
    EXPECT_FALSE(sharedYet);
    EXPECT_TRUE(sharing->table()->sharing());
    ASSERT_TRUE(sharing->share());
    EXPECT_EQ(recorder_.boxes.size(), 1U);
}

TEST_F(TableSharingTest, TheMenuItemStandsLastAndNothingIsLoadedUntilItIsUsed) {
    auto* menu = window().findChild<QMenu*>("Kampf1");
    ASSERT_NE(menu, nullptr);
    QAction* last = menu->actions().last();
    EXPECT_EQ(last->text(), "Spieltisch teilen…");
    EXPECT_EQ(last, &sharing->shareAction());
    // Nothing of the table is loaded, so nothing listens.
    EXPECT_EQ(sharing->table(), nullptr);

    last->trigger();
    ASSERT_NE(sharing->table(), nullptr);
    ASSERT_TRUE(sharing->table()->sharing());
    TableWindow* table = sharing->table()->window();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->windowTitle(), "Spieltisch");
    EXPECT_FALSE(table->isModal());
    EXPECT_EQ(table->parentWidget(), &window());
    // Only the start is compared, because the token follows the "#".
    EXPECT_TRUE(table->linkLabel().text().startsWith(
        QStringLiteral("http://127.0.0.1:%1/tisch.html#").arg(sharing->table()->host().port())));
    // The token stands in the fragment, which a browser does not send along with its request; a
    // query after "?" would be sent.
    EXPECT_FALSE(table->linkLabel().text().contains('?'));
    EXPECT_EQ(table->codeLabel().text(), sharing->table()->host().tableCode());
    EXPECT_FALSE(table->qrCode().pixmap().isNull());
    EXPECT_EQ(table->opponentValues().text(), "Werte des Gegners zeigen");
    EXPECT_EQ(table->forecast().text(), "Prognose zeigen");
    EXPECT_EQ(table->stopButton().text(), "Teilen beenden");

    // Connected before the stop, so that the test shows an existing connection being closed and
    // not just new ones being refused.
    LiveClient client(sharing->table()->host().port());
    ASSERT_TRUE(client.waitConnected());
    QTest::mouseClick(&table->stopButton(), Qt::LeftButton);
    // Stopping ends the sharing but keeps the table object, so the host can still be asked.
    EXPECT_FALSE(sharing->table()->host().sharing());
    EXPECT_TRUE(client.waitClosed());
    EXPECT_FALSE(table->isVisible());
}

TEST_F(TableSharingTest, TheWindowsBoxesSayWhatThePlayersSeeAndTheViewFollows) {
    setUpFight();
    sharing->shareAction().trigger();
    TableWindow* table = sharing->table()->window();
    LiveClient watcher(sharing->table()->host().port());
    ASSERT_TRUE(watcher.waitConnected());
    // Joining with the token from the link makes this device a viewer. The table code is the other
    // way in, which the test of the rolling device uses.
    watcher.send(table::writeDeviceMessage(table::JoinMessage{viewerToken(), "Fernseher"}));
    const Json first = watcher.waitFor("ansicht");
    ASSERT_FALSE(first.is_null());
    EXPECT_FALSE(first.contains("prognose"));
    EXPECT_FALSE(sharing->table()->options().showForecast);

    table->forecast().click();
    EXPECT_TRUE(sharing->table()->options().showForecast);
    EXPECT_FALSE(sharing->table()->options().showOpponentValues);
    // The option changes with the click, but the frame comes later and view frames without a
    // forecast may come before it. Short waits are therefore repeated until one contains it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const Json frame = watcher.waitFor("ansicht", 50);
        return !frame.is_null() && frame.contains("prognose");
    }));
    table->opponentValues().click();
    EXPECT_TRUE(sharing->table()->options().showOpponentValues);
}

TEST_F(TableSharingTest, TheModuleAsBuiltLoadsAndShares) {
    // What the program loads on the first "Spieltisch teilen…": every symbol found, the entry
    // there, and a table that serves.
    QPluginLoader loader(QStringLiteral(KAMPF_TABLE_MODULE_FILE));
    // instance() loads the module and gives null if that fails, and the cast gives null if the
    // object does not offer the interface. The loader's error text tells the cases apart.
    auto* module = qobject_cast<TableModule*>(loader.instance());
    ASSERT_NE(module, nullptr) << loader.errorString().toStdString();
    std::unique_ptr<TableService> table = module->create(window(), TableSharing::siteFolder(), {});
    ASSERT_TRUE(table->share(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(table->sharing());
    // Looked up by object name as a plain QDialog under the main window, so the test needs nothing
    // of the module's own window class here.
    auto* shown = window().findChild<QDialog*>(QStringLiteral("Spieltisch"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The dialog is a child of the main window, which lives on, so the service has to remove it
    // when it is destroyed.
    table.reset();
    EXPECT_EQ(window().findChild<QDialog*>(QStringLiteral("Spieltisch")), nullptr);
}

TEST_F(TableSharingTest, QrCodeHasItsModulesAndQuietZone) {
    // At 2 pixels a module, four modules of quiet zone cover pixels 0 to 7. Pixel (8, 8) is thus
    // the first one of the code itself.
    const QImage image = TableWindow::qrImage("http://192.168.1.20:47110/tisch.html#abc", 2);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    // The finder pattern's corner module stands right after four modules of quiet zone.
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::black));
}

TEST_F(TableSharingTest, ADeviceAllowedToRollFillsTheDialogAndTheRoundIsTheCoresRound) {
    setUpFight();
    sharing->shareAction().trigger();
    TableWindow* table = sharing->table()->window();
    const quint16 port = sharing->table()->host().port();

    LiveClient watcher(port);
    ASSERT_TRUE(watcher.waitConnected());
    watcher.send(table::writeDeviceMessage(table::JoinMessage{viewerToken(), "Fernseher"}));
    ASSERT_FALSE(watcher.waitFor("ansicht").is_null());

    LiveClient anna(port);
    ASSERT_TRUE(anna.waitConnected());
    anna.send(table::writeDeviceMessage(
        table::JoinMessage{sharing->table()->host().tableCode().toStdString(), "Anna"}));
    ASSERT_FALSE(anna.waitFor("ansicht").is_null());
    anna.send(table::writeDeviceMessage(table::SeatRequestMessage{1}));

    // The window asks the game master, who allows it.
    QPushButton* allow = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (auto* button : table->findChildren<QPushButton*>())
            if (button->text() == "Zulassen" && button->isVisible())
                allow = button;
        return allow != nullptr;
    }));
    EXPECT_EQ(allow->accessibleDescription(), "Anna möchte für Kämpfer 1 würfeln");
    bool askedText = false;
    for (auto* label : table->findChildren<QLabel*>())
        askedText |= label->text() == "Anna möchte für Kämpfer 1 würfeln";
    EXPECT_TRUE(askedText);
    // The README's picture of the window, when asked for.
    if (const QByteArray folder = qgetenv("KAMPF_SCREENSHOTS"); !folder.isEmpty())
        table->grab().save(QString::fromLocal8Bit(folder) + "/spieltisch.png");
    QTest::mouseClick(allow, Qt::LeftButton);
    EXPECT_EQ(anna.waitFor("geraet")["kaempfer"], 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->deviceList().rowCount() == 2; }));
    QStringList roles;
    for (int row = 0; row < 2; ++row)
        roles << table->deviceList().item(row, 0)->text() + ": " +
                     table->deviceList().item(row, 1)->text();
    EXPECT_EQ(roles, QStringList({"Fernseher: schaut zu", "Anna: würfelt für Kämpfer 1"}));

    // A round from the table: Anna's phone gets fighter 1's dice and fills them in; the game
    // master types fighter 2's and presses "OK".
    const CombatSession before = window().session();
    window().findChild<QAction*>("WuerfelvomTisch1")->trigger();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TableDiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        Json asked;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            asked = Json::parse(anna.received.last().toStdString());
            return asked.contains("wuerfel");
        }));
        ASSERT_EQ(asked["wuerfel"]["felder"].size(), 4U);
        EXPECT_EQ(asked["wuerfel"]["felder"][1]["name"], "Kämpfer 1: Schaden, 2. W6");
        anna.send(table::writeDeviceMessage(table::DiceMessage{
            asked["wuerfel"]["anfrage"].get<std::uint32_t>(), {"5", "6", "18", "7"}}));
        EXPECT_FALSE(anna.waitFor("wuerfe_angenommen").is_null());
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->fields()[4]->text() == "7"; }));
        const std::vector<QString> filled{"5", "6", "", "18", "7", "", ""};
        for (std::size_t i = 0; i < filled.size(); ++i) {
            EXPECT_EQ(dialog->fields()[i]->text(), filled[i]) << i;
            EXPECT_EQ(dialog->fields()[i]->toolTip(), filled[i].isEmpty() ? "" : "Tisch: Anna")
                << i;
        }
        // Typed over, a face is the game master's own.
        dialog->fields()[0]->clear();
        QTest::keyClicks(dialog->fields()[0], "5");
        EXPECT_EQ(dialog->fields()[0]->toolTip(), "");
        EXPECT_EQ(dialog->fields()[1]->accessibleDescription(), "Tisch: Anna");
        // A resend from the phone leaves his face, and the phone hears why.
        anna.send(table::writeDeviceMessage(table::DiceMessage{
            asked["wuerfel"]["anfrage"].get<std::uint32_t>(), {"1", "6", "18", "7"}}));
        EXPECT_EQ(anna.waitFor("wuerfe_angenommen")["meldung"],
                  "Die Würfe sind beim Spielleiter. Der Spielleiter hat „Kämpfer 1: Schaden, 1. "
                  "W6“ selbst eingetragen; dort gilt sein Wurf.");
        EXPECT_EQ(dialog->fields()[0]->text(), "5");
        EXPECT_EQ(dialog->fields()[1]->accessibleDescription(), "Tisch: Anna");
        dialog->fields()[2]->setText("2");
        dialog->fields()[5]->setText("9");
        dialog->fields()[6]->setText("11");
        QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
    });
    click("Button1");
    ASSERT_TRUE(seen);

    CombatSession expected = before;
    playTableRound(expected, std::get<RoundDraw>(readTableFaces(
                                 "2W6", "1W6", {"5", "6", "2", "18", "7", "9", "11"})));
    EXPECT_EQ(window().session(), expected);
    Json after;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        after = Json::parse(watcher.received.last().toStdString());
        return after["runde"] == 1 && !after.contains("wuerfel");
    }));
    EXPECT_EQ(after["kaempferInfo"][0]["lp"], expected.fighter1.lp);
    // The log, in the window and in the frames, names who rolled at the table.
    EXPECT_EQ(window().history().rounds().back().tableDevices, std::vector<std::string>{"Anna"});
    const Json& logRow = after["verlauf"]["zeilen"].back();
    EXPECT_NE(std::find(logRow.begin(), logRow.end(), "Tisch: Anna"), logRow.end()) << logRow;
    EXPECT_EQ(after["letzteRunde"]["zahlen"][4]["werte"], Json::array({18, 9}));
    // Fighter 1's Erfolgswert Angriff is hidden from the viewer in every frame it got.
    for (const QString& frame : watcher.received)
        EXPECT_FALSE(frame.contains("4711"));
    // Anna's phone rolls for fighter 1 and sees its values.
    EXPECT_TRUE(QTest::qWaitFor([&] { return anna.received.last().contains("4711"); }));

    // Kept under a name, fighter 1 is named at the table at once, though the fight is as it was.
    program().act([](Desk& desk) { return desk.keepFighterNamed(1, "Alrik"); });
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Json::parse(watcher.received.last().toStdString())["kaempferInfo"][0]["name"] ==
               "Alrik";
    }));
}

} // namespace
} // namespace kampf::test
