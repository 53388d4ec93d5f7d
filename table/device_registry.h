#pragma once

#include "table/tokens.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kampf::table {

// The texts the window shows for a device.
inline constexpr std::string_view kRoleWatching = "schaut zu";
inline constexpr std::string_view kStateConnected = "verbunden";
inline constexpr std::string_view kStateDisconnected = "getrennt";
inline constexpr std::string_view kStateAsking = "möchte würfeln";
// "würfelt für Kämpfer 1" or "würfelt für Kämpfer 2".
std::string rollingRole(int fighter);
// "Anna möchte für Kämpfer 1 würfeln".
std::string seatRequestText(std::string_view name, int fighter);

using DeviceId = std::uint64_t;

// One device as the window's list shows it.
struct DeviceEntry {
    DeviceId id = 0;
    std::string name;
    int fighter = 0;   // the fighter it rolls for, 0 for a viewer
    int askingFor = 0; // the fighter it asks to roll for, 0 when it asks nothing
    bool connected = false;

    std::string role() const;
    std::string state() const;
};

// Who is at the table during one sharing session: the viewer token and short code that the
// link and the QR code carry, every connected device, and the seats of devices allowed to roll.
// A seat is held by its device token, never by a name; the registry keeps only the token's hash,
// so the plain token exists once, on the phone. No network and no clock here: the host calls
// in when a connection opens, speaks or closes.
class DeviceRegistry {
public:
    DeviceRegistry(SecureRandom random, TokenHash hash);

    // A new session: a fresh viewer token and table code; every device and seat is forgotten,
    // so old links and device tokens stop working.
    void startSession();
    const std::string& viewerToken() const { return viewerToken_; }
    const std::string& tableCode() const { return tableCode_; }

    // Whether `key` opens the table as a viewer: the viewer token or the table code.
    bool opensTable(std::string_view key) const;

    // A connection joined as a viewer under `name`.
    DeviceId join(std::string name);
    // A device comes back with its device token: its seat again under its new name and a new
    // connection, or nullopt for a token that is not (or no longer) valid.
    std::optional<DeviceId> resume(std::string_view deviceToken, std::string name);
    // The connection of `id` closed: a viewer leaves the list, a seated device stays as
    // "getrennt" so that it can come back.
    void disconnect(DeviceId id);

    // The device asks to roll for `fighter`. False (nothing changes) when that fighter already
    // has a device or the device is seated already.
    bool askForSeat(DeviceId id, int fighter);
    // "Zulassen": the device gets the seat it asked for and a new device token, returned once
    // for the device and kept here only as a hash. nullopt when it asked for nothing or the
    // seat was taken meanwhile.
    std::optional<std::string> allow(DeviceId id);
    // "Ablehnen": the request is dropped; the device stays a viewer.
    void deny(DeviceId id);
    // "Entfernen": the device's token is revoked and the device leaves the list. The host
    // closes its connection.
    void remove(DeviceId id);

    // The device rolling for `fighter`, when it is connected.
    std::optional<DeviceId> seatedDevice(int fighter) const;
    const DeviceEntry* find(DeviceId id) const;
    const std::vector<DeviceEntry>& devices() const { return devices_; }

private:
    DeviceEntry* entry(DeviceId id);

    SecureRandom random_;
    TokenHash hash_;
    std::string viewerToken_;
    std::string tableCode_;
    DeviceId nextId_ = 1;
    std::vector<DeviceEntry> devices_;
    // The hash of each seat's device token, by fighter; empty for a free seat.
    std::array<std::string, 2> seatHashes_;
    // Which list entry holds each seat (0 for none).
    std::array<DeviceId, 2> seatHolders_{};
};

} // namespace kampf::table
