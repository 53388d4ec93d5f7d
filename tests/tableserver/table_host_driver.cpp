// The shared table's host for the page's end-to-end test: a TableHost on loopback that plays
// the window's part with a fixed fight. It reads commands from stdin and writes what happens
// as one JSON object a line on stdout:
//   start            {"port":…,"link":…,"code":…}
//   request id text  when a device asks to roll;   "allow ID" lets it
//   "dice"           opens "Würfe dieser Runde";   {"event":"dice","fighter":…,"texts":[…]}
//   "round T…"       plays the round with the devices' faces, T… filling the fields no device
//                    filled, in the round's order; {"event":"round","session":…,"faces":[…]}
//   "drop"           cuts every connection;  "frames" {"frames":N};  "quit"
#include "engine/round.h"
#include "tableserver/table_host.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

using namespace kampf;
using Json = nlohmann::json;

namespace {

void say(const Json& json) {
    std::cout << json.dump() << std::endl;
}

Json fighterJson(const FighterState& f) {
    return {{"lp", f.lp},
            {"ap", f.ap},
            {"damage", f.damage},
            {"attackRoll", f.attackRoll},
            {"defenceRoll", f.defenceRoll},
            {"attackTotal", f.attackTotal},
            {"defenceTotal", f.defenceTotal}};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: table_host_driver SITE\n";
        return 2;
    }
    TableHost host(argv[1]);
    CombatSession session;
    session.fighter1 = {30, 30, 12, 9, 0, 0, 70, 70, 70, 1, 0, 0, 0};
    // Fighter 2's Erfolgswert Angriff is a number nothing else has: no viewer may ever get it.
    session.fighter2 = {30, 30, 4711, 8, 0, 0, 70, 70, 70, 2, 0, 0, 0};
    const std::string code1 = "1W6";
    const std::string code2 = "1W6+1";
    std::vector<PlayedRound> rounds;
    std::vector<std::string> texts(tableDice(code1, code2).size());

    const auto publish = [&] {
        table::TableFrameInput input;
        input.session = session;
        for (const PlayedRound& round : rounds)
            input.rounds.record(round);
        input.roundLine = rounds.empty() ? std::string()
                                         : "Es ist die " + std::to_string(session.roundCount) +
                                               " Runde des Kampfes";
        input.names = {"Anna", ""};
        input.damageTexts = {code1, code2};
        host.publish(input);
    };
    QObject::connect(&host, &TableHost::seatRequested, [](table::DeviceId id, const QString& text) {
        say({{"event", "request"}, {"id", id}, {"text", text.toStdString()}});
    });
    QObject::connect(
        &host, &TableHost::diceProposed,
        [&](int fighter, const QString& name, const QList<int>& places, const QStringList& given) {
            Json list = Json::array();
            for (qsizetype i = 0; i < places.size(); ++i) {
                texts[static_cast<std::size_t>(places[i])] = given[i].toStdString();
                list.push_back(given[i].toStdString());
            }
            say({{"event", "dice"},
                 {"fighter", fighter},
                 {"name", name.toStdString()},
                 {"texts", list}});
        });

    if (!host.start(0, QHostAddress::LocalHost))
        return 1;
    publish();
    say({{"port", host.port()},
         {"link", host.link(QStringLiteral("127.0.0.1")).toStdString()},
         {"code", host.tableCode().toStdString()}});

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    const auto run = [&](const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "allow") {
            table::DeviceId id = 0;
            words >> id;
            host.allow(id);
        } else if (command == "dice") {
            std::fill(texts.begin(), texts.end(), std::string());
            host.openDice(code1, code2);
        } else if (command == "round") {
            for (std::string& text : texts) {
                if (text.empty() && !(words >> text))
                    text.clear();
            }
            auto read = readTableFaces(code1, code2, texts);
            if (const auto* error = std::get_if<TableDiceError>(&read)) {
                say({{"event", "error"}, {"message", error->message}});
                return;
            }
            const RoundDraw draw = std::get<RoundDraw>(read);
            PlayedRound round{session, 0, {}, draw, {}};
            playTableRound(session, draw);
            round.after = session;
            rounds.push_back(round);
            host.closeDice();
            publish();
            Json faces = Json::array();
            for (std::size_t i = 0; i < draw.count; ++i)
                faces.push_back(draw.faces[i]);
            say({{"event", "round"},
                 {"session",
                  {{"round", session.roundCount},
                   {"fighter1", fighterJson(session.fighter1)},
                   {"fighter2", fighterJson(session.fighter2)}}},
                 {"faces", faces}});
        } else if (command == "drop") {
            host.dropConnections();
            say({{"event", "dropped"}});
        } else if (command == "frames") {
            say({{"frames", host.framesSent()}});
        }
    };
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        // Lines that came together wait in cin's buffer, where the notifier does not see them.
        do {
            std::string line;
            if (!std::getline(std::cin, line) || line == "quit") {
                application.quit();
                return;
            }
            run(line);
        } while (std::cin.rdbuf()->in_avail() > 0);
    });
    return QCoreApplication::exec();
}
