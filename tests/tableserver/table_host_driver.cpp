// The shared table's host for the page's end-to-end test: a TableHost on loopback that plays
// the window's part with a fixed fight. It reads commands from stdin and writes what happens
// as one JSON object a line on stdout:
//   start            {"port":…,"link":…,"code":…}
//   request id text  when a device asks to roll;   "allow ID" lets it
//   "dice"           opens "Würfe dieser Runde";   {"event":"dice","fighter":…,"texts":[…]}
//   "round T…"       plays the round with the devices' faces, T… filling the fields no device
//                    filled, in the round's order; {"event":"round","session":…,"faces":[…]}
//   "fight T…"       plays rounds with the faces T… (in the round's order) until one loses;
//                    {"event":"decided","round":N}
//   "names A B"      the fighters' roster names ("-" for none);  "new" a new fight, the round
//                    line kept as the window keeps it
//   "drop"           cuts every connection;  "frames" {"frames":N};  "quit"
#include "engine/round.h"
#include "engine/round_report.h"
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
    // cin keeps a buffer of its own, so that in_avail() below sees lines that came together.
    std::ios::sync_with_stdio(false);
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
    const CombatSession start = session;
    std::vector<PlayedRound> rounds;
    std::string roundLine;
    std::array<std::string, 2> names{"Anna", ""};
    std::vector<std::string> texts(tableDice(code1, code2).size());

    const auto publish = [&] {
        table::TableFrameInput input;
        input.session = session;
        for (const PlayedRound& round : rounds)
            input.rounds.record(round);
        input.roundLine = roundLine;
        input.names = names;
        input.damageTexts = {code1, code2};
        host.publish(input);
    };
    const auto play = [&](const RoundDraw& draw) {
        PlayedRound round{session, 0, {}, draw, {}};
        playTableRound(session, draw);
        round.after = session;
        rounds.push_back(round);
        roundLine = std::string(RoundReport(session).roundLine());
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
            play(draw);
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
        } else if (command == "fight") {
            std::vector<std::string> faces;
            for (std::string face; words >> face;)
                faces.push_back(face);
            const auto read = readTableFaces(code1, code2, faces);
            if (std::holds_alternative<TableDiceError>(read))
                return;
            for (int i = 0; i < 1000; ++i) {
                play(std::get<RoundDraw>(read));
                const RoundReport report(session);
                if (report.fighter1Lost() || report.fighter2Lost())
                    break;
            }
            publish();
            say({{"event", "decided"}, {"round", session.roundCount}});
        } else if (command == "names") {
            for (std::string& name : names) {
                words >> name;
                if (name == "-")
                    name.clear();
            }
            publish();
        } else if (command == "new") {
            session = start;
            rounds.clear();
            publish();
            say({{"event", "new"}});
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
