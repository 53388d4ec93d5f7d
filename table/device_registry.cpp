/*
 * Keeps the list of devices and the two seats for rolling, in step with each other. A device joins
 * as a viewer, asks for a fighter, and gets the seat and a token through allow; resume later finds
 * the seat by that token's hash. Seat arrays are indexed by fighter minus 1, and a device's
 * fighter must match the holder stored there. startSession has to run before anything can open the
 * table.
 */
#include "table/device_registry.h"

#include <algorithm>
#include <utility>

namespace kampf::table {

std::string rollingRole(int fighter) {
    return "würfelt für Kämpfer " + std::to_string(fighter);
}

std::string seatRequestText(std::string_view name, int fighter) {
    return std::string(name) + " möchte für Kämpfer " + std::to_string(fighter) + " würfeln";
}

std::string DeviceEntry::role() const {
    return fighter == 0 ? std::string(kRoleWatching) : rollingRole(fighter);
}

std::string DeviceEntry::state() const {
    if (!connected)
        return std::string(kStateDisconnected);
    return std::string(askingFor != 0 ? kStateAsking : kStateConnected);
}

DeviceRegistry::DeviceRegistry(SecureRandom random, TokenHash hash)
    : random_(std::move(random)), hash_(std::move(hash)) {}

// nextId_ keeps counting, so an id left over from an earlier session cannot match a new device.
void DeviceRegistry::startSession() {
    viewerToken_ = makeToken(random_);
    tableCode_ = makeTableCode(random_);
    devices_.clear();
    seatHashes_ = {};
    seatHolders_ = {};
}

bool DeviceRegistry::opensTable(std::string_view key) const {
    // Without a session both secrets are still empty, and an empty key must not count as a match.
    if (viewerToken_.empty())
        return false;
    // Both compared whole, so the time taken does not tell which one was nearly right.
    const bool token = sameSecret(key, viewerToken_);
    const bool code = sameSecret(key, tableCode_);
    return token || code;
}

DeviceId DeviceRegistry::join(std::string name) {
    // Ids start at 1, which leaves 0 free to mean "no device" in seatHolders_.
    const DeviceId id = nextId_++;
    devices_.push_back({id, std::move(name), 0, 0, true});
    return id;
}

std::optional<DeviceId> DeviceRegistry::resume(std::string_view deviceToken, std::string name) {
    if (viewerToken_.empty())
        return std::nullopt;
    const std::string hashed = hash_(deviceToken);
    for (std::size_t seat = 0; seat < seatHashes_.size(); ++seat) {
        // An empty hash marks a free seat, which no token may claim.
        if (seatHashes_[seat].empty() || !sameSecret(hashed, seatHashes_[seat]))
            continue;
        DeviceEntry* holder = entry(seatHolders_[seat]);
        if (holder == nullptr)
            return std::nullopt;
        // The entry keeps its id, so seatHolders_ needs no change; only the name and the
        // connection are renewed.
        holder->name = std::move(name);
        holder->connected = true;
        return holder->id;
    }
    return std::nullopt;
}

void DeviceRegistry::disconnect(DeviceId id) {
    DeviceEntry* device = entry(id);
    if (device == nullptr)
        return;
    // A viewer has no token to come back with, so its entry goes. A seated device keeps entry,
    // seat and hash for resume.
    if (device->fighter == 0) {
        std::erase_if(devices_, [id](const DeviceEntry& e) { return e.id == id; });
        return;
    }
    device->connected = false;
    device->askingFor = 0;
}

bool DeviceRegistry::askForSeat(DeviceId id, int fighter) {
    // The range check stands before the array access. A seat whose device is disconnected still
    // counts as taken, and a second request by the same device replaces its first.
    DeviceEntry* device = entry(id);
    if (device == nullptr || !device->connected || device->fighter != 0 || fighter < 1 ||
        fighter > 2 || seatHolders_[static_cast<std::size_t>(fighter - 1)] != 0)
        return false;
    device->askingFor = fighter;
    return true;
}

std::optional<std::string> DeviceRegistry::allow(DeviceId id) {
    DeviceEntry* device = entry(id);
    if (device == nullptr || device->askingFor == 0)
        return std::nullopt;
    const int fighter = device->askingFor;
    const auto seat = static_cast<std::size_t>(fighter - 1);
    // The request is used up even when the seat turns out to be taken.
    device->askingFor = 0;
    if (seatHolders_[seat] != 0)
        return std::nullopt;
    std::string token = makeToken(random_);
    seatHashes_[seat] = hash_(token);
    seatHolders_[seat] = id;
    device->fighter = fighter;
    // Whoever else asked for this fighter asks in vain now.
    for (DeviceEntry& other : devices_)
        if (other.askingFor == fighter)
            other.askingFor = 0;
    return token;
}

void DeviceRegistry::deny(DeviceId id) {
    if (DeviceEntry* device = entry(id))
        device->askingFor = 0;
}

void DeviceRegistry::remove(DeviceId id) {
    const DeviceEntry* device = entry(id);
    if (device == nullptr)
        return;
    // Clearing the hash makes resume refuse the token; clearing the holder lets another device ask
    // for the seat.
    if (device->fighter != 0) {
        const auto seat = static_cast<std::size_t>(device->fighter - 1);
        seatHashes_[seat].clear();
        seatHolders_[seat] = 0;
    }
    std::erase_if(devices_, [id](const DeviceEntry& e) { return e.id == id; });
}

std::optional<DeviceId> DeviceRegistry::seatedDevice(int fighter) const {
    if (fighter < 1 || fighter > 2)
        return std::nullopt;
    // A free seat holds 0, for which find returns null.
    const DeviceEntry* device = find(seatHolders_[static_cast<std::size_t>(fighter - 1)]);
    if (device == nullptr || !device->connected)
        return std::nullopt;
    return device->id;
}

// The pointer leads into devices_ and is valid only until the list next grows or shrinks.
const DeviceEntry* DeviceRegistry::find(DeviceId id) const {
    const auto found = std::find_if(devices_.begin(), devices_.end(),
                                    [id](const DeviceEntry& e) { return e.id == id; });
    return found == devices_.end() ? nullptr : &*found;
}

DeviceEntry* DeviceRegistry::entry(DeviceId id) {
    // The cast only takes back the const added here for the lookup; this object itself is not
    // const.
    return const_cast<DeviceEntry*>(std::as_const(*this).find(id));
}

} // namespace kampf::table
