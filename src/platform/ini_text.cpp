/*
 * Changes one value in INI text held in memory; no file is touched here. SetIniValueInText refuses
 * names and values it cannot write, sets a BOM aside, cuts the text into lines that keep their own
 * terminators, walks them to find the section and key, then copies them out with a line changed or
 * added. The lines are views into the caller's text, so that text must stay alive and unchanged
 * until the output is built. The functions work from their arguments alone and share no mutable
 * state.
 */
#include "platform/ini_text.h"

#include <vector>

namespace qelvar {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds only A to Z, whatever the locale: "KEY" matches "key", while the bytes of a non-ASCII
// letter must be identical.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool HasLineBreak(std::string_view s) {
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

// One line of the text: its content and its terminator ("\r\n", "\n", "\r" or none).
struct Line {
    std::string_view content;
    std::string_view end;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find_first_of("\r\n", start);
        // The last line may lack a terminator; its empty end tells the caller to add a break
        // before writing anything after it. Text that ends in a break gives no extra empty line:
        // "a\n" is one line, and empty text is none.
        if (stop == std::string_view::npos) {
            lines.push_back({text.substr(start), {}});
            break;
        }
        // "\r\n" has to count as one terminator, or each such break would yield an additional
        // empty line. For "a\r\nb", stop is 1, the length is 2 and the next line starts at 3.
        size_t endLength =
            (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') ? 2 : 1;
        lines.push_back({text.substr(start, stop - start), text.substr(stop, endLength)});
        start = stop + endLength;
    }
    return lines;
}

enum class LineKind { kOther, kSection, kEntry };

// Classifies a line as the reader does: blank and comment lines (';' or '#') and lines without
// '=' are nothing; "[name]" is a section; "key=value" with a non-empty key is an entry.
struct ParsedLine {
    LineKind kind = LineKind::kOther;
    std::string_view name; // section name or key, trimmed
    // Counted from the start of the untrimmed line, so it can index the content directly: 4 for "
    // a = 1".
    size_t equals = 0;     // position of '=' in the line, for entries
};

ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    if (first == line.size() || line[first] == ';' || line[first] == '#')
        return parsed;
    if (line[first] == '[') {
        // A header without its ']' still ends the section above for the reader, and the keys
        // below it belong to no section that can be asked for: it gets a name no section can
        // have.
        size_t close = line.find(']', first + 1);
        parsed.kind = LineKind::kSection;
        parsed.name = close == std::string_view::npos
                          ? std::string_view("]")
                          : Trim(line.substr(first + 1, close - first - 1));
        return parsed;
    }
    size_t equals = line.find('=', first);
    // "=5" has no key, so it is neither matched nor taken as a place to insert after.
    if (equals == std::string_view::npos || equals == first)
        return parsed;
    parsed.kind = LineKind::kEntry;
    parsed.name = Trim(line.substr(first, equals - first));
    parsed.equals = equals;
    return parsed;
}

} // namespace

// Parsed names are trimmed, so a name with outer blanks would never be found again, and every call
// would append another section.
bool IsWritableIniSection(std::string_view section) {
    return !section.empty() && Trim(section).size() == section.size() &&
           section.find(']') == std::string_view::npos && !HasLineBreak(section);
}

// The comment and header characters matter only in first place: "a;b" is a valid key, ";ab" would
// turn into a comment.
bool IsWritableIniKey(std::string_view key) {
    return !key.empty() && Trim(key).size() == key.size() &&
           key.find('=') == std::string_view::npos && !HasLineBreak(key) && key[0] != '[' &&
           key[0] != ';' && key[0] != '#';
}

// The part after a line break would be parsed as a line of its own. An empty value is allowed.
bool IsWritableIniValue(std::string_view value) {
    return !HasLineBreak(value);
}

std::optional<std::string> SetIniValueInText(std::string_view text, std::string_view section,
                                             std::string_view key, std::string_view value) {
    if (!IsWritableIniSection(section) || !IsWritableIniKey(key) || !IsWritableIniValue(value))
        return std::nullopt;

    // A BOM left in place would stand before the '[' of a header on the first line, and that
    // section would not be recognised.
    std::string_view bom;
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bom = text.substr(0, kUtf8Bom.size());
        text.remove_prefix(kUtf8Bom.size());
    }
    std::vector<Line> lines = SplitLines(text);
    // Added lines use the first terminator found in the text, or "\n" when it has none. Existing
    // lines keep their own, even when the text mixes several.
    std::string_view newline = "\n";
    for (const Line& line : lines) {
        if (!line.end.empty()) {
            newline = line.end;
            break;
        }
    }

    // Find the section, its key line, and the line after which a new key would go.
    size_t sectionLine = lines.size();
    // The number of lines serves as "not found" for all three positions, since it is never a valid
    // index.
    size_t keyLine = lines.size();
    size_t insertAfter = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        ParsedLine parsed = ParseLine(lines[i].content);
        if (sectionLine == lines.size()) {
            if (parsed.kind == LineKind::kSection && EqualsNoCase(parsed.name, section)) {
                sectionLine = i;
                // A section without keys gets the new key directly below its header.
                insertAfter = i;
            }
            continue;
        }
        // Any next header ends the search, so a later section of the same name is not looked at.
        if (parsed.kind == LineKind::kSection)
            break;
        if (parsed.kind == LineKind::kEntry) {
            // Only entries move the insertion point, so blank lines and comments that close a
            // section stay below the new key. Adding y=2 to A in "[A]\nx=1\n\n[B]\n" gives
            // "[A]\nx=1\ny=2\n\n[B]\n".
            insertAfter = i;
            if (EqualsNoCase(parsed.name, key)) {
                keyLine = i;
                break;
            }
        }
    }

    std::string out(bom);
    out.reserve(bom.size() + text.size() + section.size() + key.size() + value.size() + 8);
    auto appendLine = [&](const Line& line) {
        out.append(line.content);
        out.append(line.end);
    };

    if (sectionLine == lines.size()) {
        for (const Line& line : lines)
            appendLine(line);
        // Without this break the header would join the last line: "a=1" would become "a=1[S]".
        if (!lines.empty() && lines.back().end.empty())
            out.append(newline);
        out.append("[").append(section).append("]").append(newline);
        out.append(key).append("=").append(value).append(newline);
        return out;
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == keyLine) {
            // Keep the key's own spelling and the blanks around '='.
            std::string_view content = lines[i].content;
            // Everything after the blanks that follow '=' is replaced, including what looks like a
            // trailing comment. With the value "new", "Key = old ; note" has its '=' at 4 and its
            // value at 6, and becomes "Key = new".
            size_t valueStart = ParseLine(content).equals + 1;
            while (valueStart < content.size() &&
                   (content[valueStart] == ' ' || content[valueStart] == '\t'))
                ++valueStart;
            out.append(content.substr(0, valueStart)).append(value);
            out.append(lines[i].end.empty() ? std::string_view() : lines[i].end);
            continue;
        }
        appendLine(lines[i]);
        if (keyLine == lines.size() && i == insertAfter) {
            if (lines[i].end.empty())
                out.append(newline);
            out.append(key).append("=").append(value).append(newline);
        }
    }
    return out;
}

} // namespace qelvar
