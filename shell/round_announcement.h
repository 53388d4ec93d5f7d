#pragma once

#include "engine/fight_history.h"

#include <string>

namespace kampf {

// What a screen reader says after a round, in German: the round line, both attacks in words
// and both fighters' LP and AP, e.g. "Es ist die 3 Runde des Kampfes. Kämpfer 1 greift an: …
// Kämpfer 2 greift an: … Kämpfer 1: 12 LP, 10 AP. Kämpfer 2: 9 LP, 7 AP." The web page's live
// region reads it.
std::string roundAnnouncement(const PlayedRound& round);

} // namespace kampf
