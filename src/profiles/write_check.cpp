/*
 * Reads written blocks back from the keyboard, one after another into a shared buffer, and turns
 * the first mismatch or failed read into a message built from the language texts.
 */
#include "profiles/write_check.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"

#include <algorithm>

namespace qelvar {
namespace {

std::string PartName(const WrittenBlock& block) {
    if (block.kind == WrittenBlock::Kind::kMacroArea)
        return GetText("VERIFY_PART_MACROS");
    return FormatText(GetText("VERIFY_PART_KEY_MAP"), long(block.profile) + 1);
}

int ReadBlock(const WrittenBlock& block, std::vector<uint8_t>& got) {
    if (block.kind == WrittenBlock::Kind::kMacroArea) {
        got.assign(block.bytes.size(), 0);
        return ReadMacroArea(got.data(), got.size());
    }
    got.assign(kMaxKeyMapSize, 0);
    // ReadKeyMap is given no length, so the buffer has the full key map size; it is then cut to
    // the bytes sent, leaving any tail out of the comparison.
    const int result = ReadKeyMap(got.data(), block.profile);
    got.resize(std::min(got.size(), block.bytes.size()));
    return result;
}

} // namespace

FirstDifference CompareBlocks(const std::vector<uint8_t>& sent, const std::vector<uint8_t>& got) {
    // The four-iterator form stops at the shorter block: with 4 bytes sent and 3 equal ones read,
    // the difference is at offset 3. Surplus bytes in got are ignored.
    const auto [a, b] = std::mismatch(sent.begin(), sent.end(), got.begin(), got.end());
    if (a == sent.end())
        return {};
    return {true, size_t(a - sent.begin())};
}

std::string ReadBackDifference(const std::vector<WrittenBlock>& blocks) {
    std::vector<uint8_t> got;
    for (const WrittenBlock& block : blocks) {
        // A failed read ends the check, because got then holds nothing worth comparing.
        if (ReadBlock(block, got) != RESULT_OK)
            return PartName(block) + " " + GetText("VERIFY_NOT_READ");
        const FirstDifference d = CompareBlocks(block.bytes, got);
        if (d.differs)
            return PartName(block) + " " +
                   FormatText(GetText("VERIFY_DIFFERS_AT"), long(d.offset)) + " " +
                   FormatText(GetText("VERIFY_CHUNK"), long(d.offset / kReportDataSize) + 1);
    }
    return std::string();
}

} // namespace qelvar
