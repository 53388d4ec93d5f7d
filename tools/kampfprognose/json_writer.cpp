/*
 * Streams JSON and decides for each value whether a comma belongs before it. A stack with one
 * entry per open object or array remembers whether something has been written at that level, and a
 * flag marks the value that follows a key.
 */
#include "tools/kampfprognose/json_writer.h"

#include <cmath>
#include <cstdio>

namespace kampf {

// Called once before each value. A value after a key takes no comma, because the key already went
// through here; a value at the top level has no stack entry to look at.
void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_ << ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ << '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    first_.pop_back();
    out_ << '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ << '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    first_.pop_back();
    out_ << ']';
    return *this;
}

// The flag is set after the name is written: string() runs beforeValue() itself and would use it
// up.
JsonWriter& JsonWriter::key(std::string_view name) {
    string(name);
    out_ << ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    beforeValue();
    out_ << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_ << '\\' << c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out_ << escape;
        } else {
            out_ << c;
        }
    }
    out_ << '"';
    return *this;
}

JsonWriter& JsonWriter::number(double value) {
    // Checked before beforeValue(), since null() calls it itself and a second call would add a
    // comma.
    if (!std::isfinite(value))
        return null();
    beforeValue();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    out_ << buffer;
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t value) {
    beforeValue();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::unsignedInteger(std::uint64_t value) {
    beforeValue();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    out_ << (value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ << "null";
    return *this;
}

} // namespace kampf
