// JSON as the command-line tool prints it: one line, members in the order they were added,
// text as UTF-8 with every byte sequence that is not UTF-8 replaced by U+FFFD.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace qelvar::ctl {

inline std::string DumpJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace qelvar::ctl
