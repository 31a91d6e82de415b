/*
 * Writes JSON to a stream as the calls come, keeping no document in memory. Values, keys and
 * opening brackets first pass Separate(), which places commas from first_, a stack with one flag
 * per open container, and from afterKey_, which lets a value follow its key directly. The caller
 * must close what it opens and give each object member a key.
 */
#include "ctl/json_writer.h"

#include <cstdio>

namespace qelvar::ctl {

// For {"a":1,"b":2}, key a clears the flag, 1 uses up afterKey_, and key b finds the flag cleared
// and writes the comma.
void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_ << ",";
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ << "{";
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    // Needs an open container: pop_back() on an empty vector is undefined.
    first_.pop_back();
    out_ << "}";
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ << "[";
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    first_.pop_back();
    out_ << "]";
    return *this;
}

JsonWriter& JsonWriter::Key(const std::string& name) {
    Separate();
    out_ << Quote(name) << ":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Value(const std::string& text) {
    Separate();
    out_ << Quote(text);
    return *this;
}

JsonWriter& JsonWriter::Value(int64_t number) {
    Separate();
    out_ << number;
    return *this;
}

std::string JsonWriter::Quote(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else {
            // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. 0 marks a byte that
            // cannot start a sequence.
            size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
            bool ok = len && i + len <= s.size();
            for (size_t k = 1; ok && k < len; ++k)
                ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (ok) {
                out.append(s, i, len);
                i += len;
            } else {
                out += "\xEF\xBF\xBD";
                // Skips one byte only, so the rest is looked at again: E2 82 41 gives two U+FFFD
                // and then "A".
                ++i;
            }
        }
    }
    return out + "\"";
}

} // namespace qelvar::ctl
