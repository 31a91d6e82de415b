// A small streaming JSON writer for the command-line tool's machine-readable output.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace qelvar::ctl {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const std::string& name);
    JsonWriter& Value(const std::string& text);
    JsonWriter& Value(const char* text) { return Value(std::string(text)); }
    JsonWriter& Value(int64_t number);
    // Key and value in one step.
    template <typename T>
    JsonWriter& Field(const std::string& name, const T& value) {
        Key(name);
        return Value(value);
    }

    // The text as a JSON string literal: quotes, backslashes and control characters escaped,
    // bytes that are not valid UTF-8 replaced by U+FFFD.
    static std::string Quote(const std::string& text);

private:
    void Separate();
    std::ostream& out_;
    std::vector<bool> first_; // per open container: nothing written in it yet
    bool afterKey_ = false;
};

} // namespace qelvar::ctl
