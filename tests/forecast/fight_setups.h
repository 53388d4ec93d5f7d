#pragma once

#include "forecast/exact_odds.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kampf::test {

// A fighter for the forecast tests: LP and AP alike, the given values, armour and damage text.
inline FighterSetup fighter(std::int32_t lp, std::int32_t attack, std::int32_t defence,
                            std::int32_t armour, std::string code) {
    FighterSetup f;
    f.values.lp = lp;
    f.values.ap = lp;
    f.values.attackValue = attack;
    f.values.defenceValue = defence;
    f.values.armour = armour;
    f.damageText = std::move(code);
    return f;
}

inline FightSetup fight(FighterSetup f1, FighterSetup f2) {
    FightSetup setup;
    setup.fighters = {std::move(f1), std::move(f2)};
    return setup;
}

} // namespace kampf::test
