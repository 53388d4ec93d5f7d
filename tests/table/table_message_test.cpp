/*
 * Checks the reader for the JSON messages that devices send. A message is first measured, then
 * parsed, then matched against the keys its "art" permits; the result is a variant of the typed
 * message or an error with a German sentence for the user. Errors are compared word for word, so a
 * changed wording has to be changed here too.
 */
#include "table/table_message.h"

#include "table/tokens.h"

#include <gtest/gtest.h>
#include <string>

namespace kampf::table {
namespace {

// Built from kTokenLength, so it keeps the token form if that length changes.
const std::string kToken(kTokenLength, 'a');

TEST(TableMessage, ReadsEachKindWithItsOwnKeys) {
    auto join =
        readDeviceMessage(R"({"art":"beitreten","tisch":")" + kToken + R"(","name":"Anna"})");
    // Refers into `join`, which must stay alive and is also read again by the loop at the end.
    const auto& joined = std::get<JoinMessage>(std::get<DeviceMessage>(join));
    EXPECT_EQ(joined.viewerKey, kToken);
    EXPECT_EQ(joined.name, "Anna");

    // Puts the name before "art" to show that the order of keys is free, and uses the short table
    // code: "tisch" takes either that or a full token.
    auto code = readDeviceMessage(R"({"name":"Jörg","art":"beitreten","tisch":"ABCD2345"})");
    EXPECT_EQ(std::get<JoinMessage>(std::get<DeviceMessage>(code)).viewerKey, "ABCD2345");

    auto back =
        readDeviceMessage(R"({"art":"zurueckkehren","geraet":")" + kToken + R"(","name":"Anna"})");
    EXPECT_EQ(std::get<ReturnMessage>(std::get<DeviceMessage>(back)).deviceToken, kToken);

    auto seat = readDeviceMessage(R"({"art":"wuerfeln","kaempfer":2})");
    EXPECT_EQ(std::get<SeatRequestMessage>(std::get<DeviceMessage>(seat)).fighter, 2);

    auto dice = readDeviceMessage(R"({"art":"wuerfe","anfrage":7,"felder":["3"," 17 ","x"]})");
    const auto& faces = std::get<DiceMessage>(std::get<DeviceMessage>(dice));
    EXPECT_EQ(faces.request, 7U);
    // The texts arrive just as typed, blanks and "x" included. The reader limits only their number
    // and length, not whether they are numbers.
    EXPECT_EQ(faces.texts, (std::vector<std::string>{"3", " 17 ", "x"}));
    // What the host's own clients write reads back the same.
    for (const auto& result : {join, code, back, seat, dice}) {
        const DeviceMessage& message = std::get<DeviceMessage>(result);
        // Writes the message and reads it back, so writer and reader have to change together.
        EXPECT_EQ(std::get<DeviceMessage>(readDeviceMessage(writeDeviceMessage(message))), message);
    }
}

TEST(TableMessage, RefusesEverythingElseWithAMessage) {
    struct Case {
        std::string text;
        std::string message;
    };
    // One character over the limit of 40.
    const std::string longName(41, 'x');
    // Several entries settle which rule wins. A key given twice is an error even if both values
    // agree, and even inside a nested object, where it is reported before the wrong type of that
    // entry. 1.0 is refused because it is not written as a whole number, and 18446744073709551615,
    // the largest unsigned 64-bit value, must fail by range and not wrap around. Entries of
    // "felder" are counted from 1, so "felder.2" is the second. A returning device must send a
    // full token, not the table code.
    const std::vector<Case> cases{
        {"", "Die Nachricht ist kein gültiges JSON."},
        {"{\"art\":", "Die Nachricht ist kein gültiges JSON."},
        {"[1,2]", "Die Nachricht ist kein JSON-Objekt."},
        {std::string("\xff\xfe\x00\x01", 4), "Die Nachricht ist kein gültiges JSON."},
        {"{\"art\":\"wuerfeln\",\"kaempfer\":\"\xc3\x28\"}",
         "Die Nachricht ist kein gültiges JSON."},
        {R"({"kaempfer":1})", "Das Feld „art“ fehlt."},
        {R"({"art":5})", "Das Feld „art“ muss ein Text sein."},
        {R"({"art":"spielen"})",
         "Das Feld „art“ nennt keine Nachricht, die dieses Programm kennt."},
        {R"({"art":"wuerfeln","kaempfer":1,"runde":1})",
         "Das Feld „runde“ kennt dieses Programm nicht."},
        {R"({"art":"wuerfeln","kaempfer":1,"kaempfer":2})",
         "Das Feld „kaempfer“ steht mehr als einmal da."},
        {R"({"art":"wuerfeln","art":"wuerfeln","kaempfer":1})",
         "Das Feld „art“ steht mehr als einmal da."},
        {R"({"art":"wuerfeln"})", "Das Feld „kaempfer“ fehlt."},
        {R"({"art":"wuerfeln","kaempfer":"1"})", "Das Feld „kaempfer“ muss eine ganze Zahl sein."},
        {R"({"art":"wuerfeln","kaempfer":1.0})", "Das Feld „kaempfer“ muss eine ganze Zahl sein."},
        {R"({"art":"wuerfeln","kaempfer":3})",
         "Das Feld „kaempfer“ muss eine Zahl von 1 bis 2 sein."},
        {R"({"art":"wuerfeln","kaempfer":18446744073709551615})",
         "Das Feld „kaempfer“ muss eine Zahl von 1 bis 2 sein."},
        {R"({"art":"beitreten","tisch":"abc","name":"Anna"})",
         "Das Feld „tisch“ ist kein Tischcode."},
        {R"({"art":"beitreten","tisch":"abcd2345","name":"Anna"})",
         "Das Feld „tisch“ ist kein Tischcode."},
        {R"({"art":"zurueckkehren","geraet":"ABCD2345","name":"Anna"})",
         "Das Feld „geraet“ ist kein Gerätecode."},
        {R"({"art":"beitreten","tisch":"ABCD2345","name":""})",
         "Das Feld „name“ muss 1 bis 40 Zeichen lang sein."},
        {R"({"art":"beitreten","tisch":"ABCD2345","name":")" + longName + "\"}",
         "Das Feld „name“ muss 1 bis 40 Zeichen lang sein."},
        {R"({"art":"beitreten","tisch":"ABCD2345","name":"An\nna"})",
         "Das Feld „name“ darf keine Steuerzeichen enthalten."},
        {R"({"art":"beitreten","tisch":"ABCD2345","name":{"x":1}})",
         "Das Feld „name“ muss ein Text sein."},
        {R"({"art":"wuerfe","anfrage":0,"felder":["1"]})",
         "Das Feld „anfrage“ muss eine Zahl von 1 bis 4294967295 sein."},
        {R"({"art":"wuerfe","anfrage":1,"felder":[]})",
         "Das Feld „felder“ muss eine Liste von 1 bis 12 Würfen sein."},
        {R"({"art":"wuerfe","anfrage":1,"felder":["1","1","1","1","1","1","1","1","1","1","1","1","1"]})",
         "Das Feld „felder“ muss eine Liste von 1 bis 12 Würfen sein."},
        {R"({"art":"wuerfe","anfrage":1,"felder":["1",2]})",
         "Das Feld „felder.2“ muss ein Text sein."},
        {R"({"art":"wuerfe","anfrage":1,"felder":["1234567890123"]})",
         "Das Feld „felder.1“ ist länger als 12 Zeichen."},
        {R"({"art":"wuerfe","anfrage":1,"felder":[{"a":1,"a":2}]})",
         "Das Feld „a“ steht mehr als einmal da."},
    };
    for (const Case& c : cases) {
        auto result = readDeviceMessage(c.text);
        // Stops here on a wrongly accepted message, because std::get on the next line would throw.
        ASSERT_TRUE(std::holds_alternative<MessageError>(result)) << c.text;
        EXPECT_EQ(std::get<MessageError>(result).message, c.message) << c.text;
    }
}

TEST(TableMessage, RefusesAnOversizedMessageBeforeParsingIt) {
    // Valid JSON one byte over the cap, and broken JSON far over it: both by their size.
    std::string padded = R"({"art":"beitreten","tisch":"ABCD2345","name":"Anna"})";
    // Blanks behind the opening brace leave the JSON valid. The text has 52 bytes, so 4097 - 52 =
    // 4045 blanks bring it to one over the cap.
    padded.insert(1, kMaxMessageBytes + 1 - padded.size(), ' ');
    ASSERT_EQ(padded.size(), kMaxMessageBytes + 1);
    // About a million opening brackets. Parsing them would give the invalid JSON message, so the
    // message about the length shows that the size is checked first.
    const std::string broken(1 << 20, '[');
    for (const std::string& text : {padded, broken}) {
        auto result = readDeviceMessage(text);
        ASSERT_TRUE(std::holds_alternative<MessageError>(result));
        EXPECT_EQ(std::get<MessageError>(result).message,
                  "Die Nachricht ist länger als 4096 Bytes.");
    }
    // Taking out one blank leaves exactly 4096 bytes, which is still accepted.
    padded.erase(1, 1);
    EXPECT_TRUE(std::holds_alternative<DeviceMessage>(readDeviceMessage(padded)));
}

} // namespace
} // namespace kampf::table
