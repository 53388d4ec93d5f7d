/*
 * Stores each round as its roll and the generator's state before it, and plays it again when it is
 * read. Whole fights are kept only as starting points and where replaying does not give the
 * recorded result. New rounds go into the open block; a full block becomes constant, so histories
 * can share it. The newest round is also held whole, which lets the next one be checked against it
 * and the last one be read without replaying.
 */
#include "engine/fight_history.h"

#include "engine/round.h"

#include <algorithm>

namespace kampf {

namespace {

// The entry for `place`, or nullptr.
template <typename T>
const T* findAt(const std::vector<std::pair<std::uint32_t, T>>& entries, std::size_t place) {
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), place,
                         [](const auto& entry, std::size_t at) { return entry.first < at; });
    return found != entries.end() && found->first == place ? &found->second : nullptr;
}

template <typename T>
void dropAt(std::vector<std::pair<std::uint32_t, T>>& entries, std::size_t place) {
    // Entries are in order of place, so one for the last round can only be at the back.
    if (!entries.empty() && entries.back().first == place)
        entries.pop_back();
}

// Whether the round's roll, played from the fight and the generator before it, gives the fight
// after it.
bool playsAgain(const PlayedRound& round) {
    CombatSession session = round.before;
    Dice dice(round.diceBefore);
    return replayRound(session, dice, round.draw) && session == round.after;
}

} // namespace

const FightHistory::Block& FightHistory::blockOf(std::size_t index) const {
    const std::size_t block = index / kBlockRounds;
    return block < full_.size() ? *full_[block] : open_;
}

// lastAfter must be the fight after the round before; it is used only when no fight was kept for
// this place. A kept after wins over replaying, because it was stored for a round that does not
// replay to it.
PlayedRound FightHistory::roundAt(const Block& block, std::size_t place,
                                  const CombatSession& lastAfter) {
    const Kept& kept = block.rounds[place];
    PlayedRound round;
    const CombatSession* before = findAt(block.before, place);
    round.before = before != nullptr ? *before : lastAfter;
    round.diceBefore = kept.diceBefore;
    round.draw = kept.draw;
    if (const CombatSession* after = findAt(block.after, place)) {
        round.after = *after;
    } else {
        round.after = round.before;
        Dice dice(kept.diceBefore);
        replayRound(round.after, dice, kept.draw);
    }
    if (const auto* devices = findAt(block.devices, place))
        round.tableDevices = *devices;
    return round;
}

PlayedRound FightHistory::operator[](std::size_t index) const {
    return index + 1 == size_ ? newest_ : playedAgain(index);
}

PlayedRound FightHistory::playedAgain(std::size_t index) const {
    const Block& block = blockOf(index);
    const std::size_t place = index % kBlockRounds;
    // The last fight kept whole at or before the round; the first round of a block is one.
    const auto whole =
        std::upper_bound(block.before.begin(), block.before.end(), place,
                         [](std::size_t at, const auto& entry) { return at < entry.first; }) -
        1;
    // Replays forward from the kept fight. If places 0 and 8 were kept, place 11 starts at 8 and
    // plays 8, 9, 10 and 11, each from the fight the one before left.
    PlayedRound round = roundAt(block, whole->first, whole->second);
    for (std::size_t next = whole->first + 1; next <= place; ++next)
        round = roundAt(block, next, round.after);
    return round;
}

void FightHistory::record(const PlayedRound& round) {
    const auto place = static_cast<std::uint32_t>(open_.rounds.size());
    if (open_.rounds.empty())
        open_.rounds.reserve(kBlockRounds);
    // True when the fight was changed between two rounds, and for the first round. It must be
    // worked out before newest_ is overwritten below.
    const bool anew = empty() || !(round.before == newest_.after);
    if (anew)
        startsAnew_.push_back(size_);
    // Place 0 passes the modulo test too, so a block never needs the block before it to be
    // replayed.
    if (anew || place % kWholeEvery == 0)
        open_.before.emplace_back(place, round.before);
    if (!playsAgain(round))
        open_.after.emplace_back(place, round.after);
    if (!round.tableDevices.empty())
        open_.devices.emplace_back(place, round.tableDevices);
    open_.rounds.push_back({round.draw, round.diceBefore});
    newest_ = round;
    ++size_;
    if (open_.rounds.size() == kBlockRounds) {
        full_.push_back(std::make_shared<const Block>(std::move(open_)));
        open_ = Block{};
    }
}

PlayedRound FightHistory::takeBack() {
    PlayedRound taken = std::move(newest_);
    // Needs at least one round. The full block is copied rather than changed, since another
    // history may hold it too.
    if (open_.rounds.empty()) {
        open_ = *full_.back();
        full_.pop_back();
    }
    const std::size_t place = open_.rounds.size() - 1;
    dropAt(open_.before, place);
    dropAt(open_.after, place);
    dropAt(open_.devices, place);
    open_.rounds.pop_back();
    --size_;
    if (!startsAnew_.empty() && startsAnew_.back() == size_)
        startsAnew_.pop_back();
    // The round now last has to be replayed, because only the one taken back was held whole.
    newest_ = size_ > 0 ? playedAgain(size_ - 1) : PlayedRound{};
    return taken;
}

std::size_t FightHistory::sharedRounds(const FightHistory& other) const {
    const std::size_t most = std::min(size_, other.size_);
    std::size_t shared = 0;
    for (std::size_t i = 0; i < std::min(full_.size(), other.full_.size()); ++i) {
        // The same pointer means the same rounds, with nothing to replay. Different pointers may
        // still hold equal rounds, so the loop below compares from there round by round.
        if (full_[i] != other.full_[i])
            break;
        shared += kBlockRounds;
    }
    shared = std::min(shared, most);
    if (shared == most)
        return shared;
    Iterator mine(this, shared);
    Iterator theirs(&other, shared);
    while (shared < most && *mine == *theirs) {
        ++mine;
        ++theirs;
        ++shared;
    }
    return shared;
}

bool operator==(const FightHistory& a, const FightHistory& b) {
    return a.size() == b.size() && a.sharedRounds(b) == a.size();
}

FightHistory::Iterator FightHistory::begin() const {
    return {this, 0};
}

FightHistory::Iterator FightHistory::end() const {
    return {this, size_};
}

FightHistory::Iterator::Iterator(const FightHistory* history, std::size_t index)
    : history_(history), index_(index) {
    if (index_ < history_->size())
        round_ = (*history_)[index_];
}

FightHistory::Iterator& FightHistory::Iterator::operator++() {
    // Plays one round on from the current one, where indexing would start again at a kept fight.
    // Past the last round the old value stays, so end must not be read.
    ++index_;
    if (index_ + 1 == history_->size())
        round_ = history_->newest_;
    else if (index_ < history_->size())
        round_ = roundAt(history_->blockOf(index_), index_ % kBlockRounds, round_.after);
    return *this;
}

} // namespace kampf
