#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace kampf {

// A small streaming JSON writer: it places the commas and escapes the strings. Keys and
// values are written in call order; the caller pairs begin and end.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view text);
    // A number that is not finite (an endless fight's expected rounds) is written as null.
    JsonWriter& number(double value);
    JsonWriter& integer(std::int64_t value);
    JsonWriter& unsignedInteger(std::uint64_t value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

private:
    void beforeValue();

    std::ostream& out_;
    std::vector<bool> first_; // per open object or array: nothing written in it yet
    bool afterKey_ = false;
};

} // namespace kampf
