/*
 * Fixes which texts convertToInteger reads as a 32-bit integer and which it refuses with a
 * ConvertError that carries the text.
 */
#include "platform/number_conversion.h"

#include <gtest/gtest.h>
#include <string>

namespace kampf {
namespace {

TEST(NumberConversion, ReadsOptionallySignedDecimalsAfterLeadingBlanks) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied. Leading zeros do not count against the range, however many there are.
    constexpr Case kCases[] = {
        {"0", 0},
        {"15", 15},
        {" -5", -5},
        {"+7", 7},
        {"   42", 42},
        {"-0", 0},
        {"0007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"000000000000000000002147483647", 2147483647},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(convertToInteger(c.text), c.value);
    }
}

TEST(NumberConversion, RejectsEverythingElseNamingTheText) {
    const std::string hundredDigits(100, '9');
    // Only spaces may lead, and nothing may follow the digits, so a tab in front and a blank
    // behind are both refused.
    const std::string cases[] = {
        "15 ", "",    " ",  "-",   "+",   "abc", "2147483648",  "-2147483649", "0x10", "1 2",
        "- 5", "+-5", "5-", "1.5", "\t5", "٣",   hundredDigits, "4294967311", // 2^32 + 15 must not
                                                                              // wrap to 15
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        try {
            convertToInteger(text);
            // Reached only if the conversion did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + text + "' ist kein gültiger Integerwert");
            EXPECT_EQ(error.text(), text);
        }
    }
}

} // namespace
} // namespace kampf
