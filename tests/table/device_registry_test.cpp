/*
 * Checks how devices get a seat at the table: one joins as a viewer, asks for a fighter, and is
 * then allowed, which yields its token, or denied. The fixture supplies predictable bytes and a
 * reversing hash, and opens a session before each test. A device token survives a dropped
 * connection but neither a removal nor a new session.
 */
#include "table/device_registry.h"

#include <gtest/gtest.h>
#include <set>

namespace kampf::table {
namespace {

// A counting source instead of the system's, so every token differs and tests are repeatable.
struct Registry : ::testing::Test {
    // Wraps from 255 to 0, so the byte sequence repeats after 256 bytes. This and `hashed` stand
    // before `registry` because its lambdas write to them: members are built in this order and
    // destroyed in reverse.
    std::uint8_t next = 0;
    std::vector<std::string> hashed; // every text the registry asked to hash
    DeviceRegistry registry{[this](std::span<std::uint8_t> bytes) {
                                for (auto& byte : bytes)
                                    byte = next++;
                            },
                            [this](std::string_view token) {
                                hashed.emplace_back(token);
                                // The result is one character longer than the token, so the two
                                // can never be equal: "ab1" becomes "#1ba".
                                return "#" + std::string(token.rbegin(), token.rend());
                            }};

    void SetUp() override { registry.startSession(); }

    // Takes a device that has already joined from request to token. gtest's ASSERT macros cannot
    // leave a function that returns a value, so a refusal is recorded and an empty text returned.
    std::string seat(DeviceId id, int fighter) {
        EXPECT_TRUE(registry.askForSeat(id, fighter));
        const auto token = registry.allow(id);
        EXPECT_TRUE(token.has_value());
        return token.value_or("");
    }
};

TEST_F(Registry, TokensComeFromTheSecureSourceAndTheCodeOpensTheTableToo) {
    EXPECT_TRUE(hasTokenForm(registry.viewerToken()));
    EXPECT_TRUE(hasTableCodeForm(registry.tableCode()));
    EXPECT_TRUE(registry.opensTable(registry.viewerToken()));
    EXPECT_TRUE(registry.opensTable(registry.tableCode()));
    std::string wrong = registry.viewerToken();
    // A final 0 becomes 1 and anything else becomes 0, so the text always differs while its length
    // stays the same.
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    EXPECT_FALSE(registry.opensTable(wrong));
    EXPECT_FALSE(registry.opensTable(""));

    const std::string oldToken = registry.viewerToken();
    registry.startSession();
    EXPECT_NE(registry.viewerToken(), oldToken);
    EXPECT_FALSE(registry.opensTable(oldToken));
}

TEST_F(Registry, AnAllowedDeviceKeepsItsSeatByTokenNeverByName) {
    const DeviceId anna = registry.join("Anna");
    EXPECT_EQ(registry.find(anna)->role(), "schaut zu");
    EXPECT_TRUE(registry.askForSeat(anna, 1));
    EXPECT_EQ(registry.find(anna)->state(), "möchte würfeln");
    const std::optional<std::string> token = registry.allow(anna);
    ASSERT_TRUE(token);
    EXPECT_TRUE(hasTokenForm(*token));
    EXPECT_NE(*token, registry.viewerToken());
    EXPECT_EQ(registry.find(anna)->role(), "würfelt für Kämpfer 1");
    EXPECT_EQ(registry.seatedDevice(1), anna);
    // Only its hash was handed over to be kept.
    EXPECT_EQ(hashed, std::vector<std::string>{*token});

    // A seated device stays listed when its connection drops, though seatedDevice no longer
    // reports it. The seat stays taken, which is why the second phone is refused below.
    registry.disconnect(anna);
    EXPECT_EQ(registry.find(anna)->state(), "getrennt");
    EXPECT_EQ(registry.seatedDevice(1), std::nullopt);

    // Another phone under the same name gets nothing; a wrong token gets nothing.
    const DeviceId impostor = registry.join("Anna");
    EXPECT_FALSE(registry.askForSeat(impostor, 1));
    EXPECT_EQ(registry.resume(registry.viewerToken(), "Anna"), std::nullopt);
    // The token brings the seat back under whatever name the phone now has.
    EXPECT_EQ(registry.resume(*token, "Annas Telefon"), anna);
    EXPECT_EQ(registry.find(anna)->name, "Annas Telefon");
    EXPECT_EQ(registry.find(anna)->state(), "verbunden");
    EXPECT_EQ(registry.seatedDevice(1), anna);
}

TEST_F(Registry, RemovingOrANewSessionRevokesTheDeviceToken) {
    const DeviceId anna = registry.join("Anna");
    const std::string token = seat(anna, 2);
    registry.remove(anna);
    EXPECT_EQ(registry.find(anna), nullptr);
    EXPECT_EQ(registry.resume(token, "Anna"), std::nullopt);
    // The seat is free again for someone else.
    const DeviceId ben = registry.join("Ben");
    const std::string second = seat(ben, 2);
    registry.startSession();
    EXPECT_EQ(registry.resume(second, "Ben"), std::nullopt);
    EXPECT_TRUE(registry.devices().empty());
}

TEST_F(Registry, OneDevicePerFighterAndOnlyWhatWasAskedForIsAllowed) {
    const DeviceId anna = registry.join("Anna");
    const DeviceId ben = registry.join("Ben");
    EXPECT_FALSE(registry.allow(anna)); // asked for nothing
    EXPECT_FALSE(registry.askForSeat(anna, 3));
    EXPECT_TRUE(registry.askForSeat(anna, 1));
    // A request reserves nothing: both devices may ask for fighter 1, and the first allow decides.
    EXPECT_TRUE(registry.askForSeat(ben, 1));
    EXPECT_TRUE(registry.allow(anna));
    // Ben's request for the same fighter is void now.
    EXPECT_EQ(registry.find(ben)->askingFor, 0);
    EXPECT_FALSE(registry.allow(ben));
    EXPECT_FALSE(registry.askForSeat(ben, 1));
    EXPECT_FALSE(registry.askForSeat(anna, 2)); // seated already
    EXPECT_TRUE(registry.askForSeat(ben, 2));
    // Denying clears the request, so the next allow has nothing to grant, but the device stays
    // listed as a viewer.
    registry.deny(ben);
    EXPECT_FALSE(registry.allow(ben));
    EXPECT_EQ(registry.find(ben)->role(), "schaut zu");
    EXPECT_EQ(seatRequestText("Ben", 2), "Ben möchte für Kämpfer 2 würfeln");
}

TEST_F(Registry, AViewerLeavesTheListWhenItsConnectionCloses) {
    const DeviceId anna = registry.join("Anna");
    registry.disconnect(anna);
    EXPECT_EQ(registry.find(anna), nullptr);
    // A set drops duplicates, so five entries mean that five devices of the same name got five
    // different ids.
    std::set<DeviceId> ids;
    for (int i = 0; i < 5; ++i)
        ids.insert(registry.join("x"));
    EXPECT_EQ(ids.size(), 5U);
}

} // namespace
} // namespace kampf::table
