// The --json output against what the program wrote before it used a JSON library
// (json_reference/, one file per run): the same keys in the same order, the same texts,
// whole numbers and flags, and every fraction equal to the twelve significant digits the
// files hold. The library writes a fraction with as many digits as it takes to read it back
// exactly, and a fraction that happens to be whole as "1.0" where the files say "1".

#include "tools/kampfprognose/run.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace kampf {
namespace {

using Json = nlohmann::ordered_json;

struct RecordedRun {
    const char* file;
    std::vector<std::string_view> args;
};

const RecordedRun kRuns[] = {
    {"no_weapons", {"--json"}},
    {"weapons", {"--waffe1", "Langschwert", "--angriff1", "14",       "--abwehr1",
                 "9",        "--rk1",       "2",          "--waffe2", "Anderthalbhänder",
                 "--modus2", "zweihändig",  "--angriff2", "12",       "--abwehr2",
                 "10",       "--rk2",       "3",          "--st2",    "90",
                 "--json"}},
    {"mid_fight",
     {"--schaden1", "1W6", "--schaden2", "2W6", "--jetzt-lp1", "7", "--jetzt-lp2", "11", "--json"}},
    {"simulation",
     {"--schaden1", "1W6+1", "--schaden2", "2W6-2", "--simulieren", "2000", "--seed", "7",
      "--threads", "2", "--json"}},
    {"simulation_without_odds",
     {"--lp1", "2000", "--schaden1", "4W6", "--schaden2", "2x(2W6-3)", "--simulieren", "300",
      "--seed", "3", "--threads", "1", "--json"}},
    {"fight_log",
     {"--angriff1", "18", "--rk1", "1", "--schaden1", "1W6", "--angriff2", "17", "--abwehr2", "3",
      "--schaden2", "2W6", "--verlauf", "--json"}},
    {"fight_log_cut_off", {"--verlauf", "--rundenlimit", "3", "--json"}},
};

std::string twelveDigits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

void expectSame(const Json& before, const Json& now, const std::string& path) {
    SCOPED_TRACE(path);
    if (before.is_number_float() || (before.is_number() && now.is_number_float())) {
        ASSERT_TRUE(now.is_number_float()) << now;
        EXPECT_EQ(twelveDigits(now.get<double>()), twelveDigits(before.get<double>()));
        return;
    }
    ASSERT_EQ(now.type_name(), std::string(before.type_name())) << now;
    if (before.is_object()) {
        std::vector<std::string> keysBefore, keysNow;
        for (const auto& item : before.items())
            keysBefore.push_back(item.key());
        for (const auto& item : now.items())
            keysNow.push_back(item.key());
        ASSERT_EQ(keysNow, keysBefore);
        for (const auto& item : before.items())
            expectSame(item.value(), now.at(item.key()), path + "." + item.key());
    } else if (before.is_array()) {
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            expectSame(before[i], now[i], path + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(now, before);
        EXPECT_EQ(now.is_number_unsigned() || now.is_number_integer(),
                  before.is_number_unsigned() || before.is_number_integer());
    }
}

TEST(JsonOutput, CarriesTheSameKeysAndValuesAsBefore) {
    for (const RecordedRun& run : kRuns) {
        SCOPED_TRACE(run.file);
        std::ifstream file(std::string(KAMPF_JSON_REFERENCE_DIR) + "/" + run.file + ".json");
        ASSERT_TRUE(file) << "missing reference file";
        const std::string recorded((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
        const Json before = Json::parse(recorded);
        std::ostringstream out, err;
        ASSERT_EQ(runForecast(run.args, out, err, false), 0) << err.str();
        const std::string text = out.str();
        ASSERT_EQ(text.find('\n'), text.size() - 1) << "one line, ended by a newline";
        expectSame(before, Json::parse(text), "");
        EXPECT_EQ(text, recorded) << "the same keys and values, written byte for byte alike";
    }
}

} // namespace
} // namespace kampf
