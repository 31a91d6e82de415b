/*
 * Moves lighting state between a LightingModel and the keyboard. Load fills the model from the
 * state block and the profile records, and must run before the mirror in the model means anything.
 * The write methods take their target from the model's current slot and send inside WriteGroup.
 * WriteField and WriteReset both end in the vector form of WriteFields, which alone copies
 * accepted bytes back into the model. The two active-profile functions need no model; they share
 * the cached number in Device().
 */
#include "model/lighting_writer.h"

#include "device/command_protocol.h"
#include "device/device_state.h"

#include <cstring>

namespace qelvar {
namespace {

// Keeps the first failure.
void Note(int& result, int next) {
    if (result == RESULT_OK)
        result = next;
}

} // namespace

// In the cache -1 means "not known", the same value a failed read returns. A failure is therefore
// never cached, and the next call asks the keyboard again.
int GetActiveProfile() {
    int cached = Device().cachedActiveProfile.load();
    if (cached != -1)
        return cached;
    DeviceStateBlock block;
    if (ReadDeviceStateBlock(block.bytes.data()) != RESULT_OK)
        return -1;
    Device().cachedActiveProfile = block.ActiveProfile();
    return block.ActiveProfile();
}

void SetActiveProfile(int profile) {
    if (profile < 0)
        return;
    // The block is written back whole, so it is read first to keep its other bytes. If that read
    // fails, nothing is sent and the cache stays as it was.
    DeviceStateBlock block;
    if (ReadDeviceStateBlock(block.bytes.data()) != RESULT_OK)
        return;
    block.bytes[DeviceStateBlock::kActiveProfile] = uint8_t(profile);
    // After a failed write the keyboard's profile is uncertain; -1 makes the next GetActiveProfile
    // read it afresh.
    if (WriteGroup([&] { return WriteDeviceStateBlock(block.bytes.data()); }) == RESULT_OK)
        Device().cachedActiveProfile = block.ActiveProfile();
    else
        Device().cachedActiveProfile = -1;
}

int LightingWriter::Load() {
    model_.stateBlock.ClearModes();
    DeviceStateBlock block;
    if (ReadDeviceStateBlock(block.bytes.data()) != RESULT_OK)
        return -1;
    model_.stateBlock = block;
    WriteGroup([this] {
        for (size_t p = 0; p < kProfileCount; ++p) {
            // A separate buffer keeps a failed read from touching the old record bytes.
            uint8_t reply[kReportDataSize] = {};
            // Records lie back to back, one per profile. A failure marks only its own record and
            // the loop goes on, so callers must look at recordLoaded: Load returns 0 either way.
            model_.recordLoaded[p] =
                ReadParams(reply, kReportDataSize, uint16_t(p * kLightingRecordSize)) == RESULT_OK;
            if (model_.recordLoaded[p])
                std::memcpy(model_.records[p].Bytes(), reply, kLightingRecordSize);
        }
        return RESULT_OK;
    });
    model_.DecodeCurrentRecord();
    return 0;
}

int LightingWriter::WriteFields(std::initializer_list<FieldWrite> fields) {
    return WriteFields(std::vector<FieldWrite>(fields));
}

int LightingWriter::WriteFields(const std::vector<FieldWrite>& fields) {
    const size_t base = model_.CurrentSlot() * kLightingRecordSize;
    LightingRecord& record = model_.CurrentRecord();
    return WriteGroup([&] {
        for (const auto& f : fields) {
            // An empty field, or one running past the record's end, is skipped without counting as
            // a failure. Without the bound it would spill into the next profile's record.
            if (f.bytes.empty() || f.offset + f.bytes.size() > kLightingRecordSize)
                continue;
            const int r =
                WriteParams(f.bytes.data(), uint8_t(f.bytes.size()), uint16_t(base + f.offset));
            if (r != RESULT_OK)
                return r; // the rest of the action is not sent after a refusal
            // The mirror follows what the keyboard took.
            SetRecordBytes(record, f.offset, f.bytes.data(), f.bytes.size());
        }
        return RESULT_OK;
    });
}

int LightingWriter::WriteField(size_t offset, uint8_t value) {
    return WriteFields({FieldWrite{offset, {value}}});
}

int LightingWriter::WriteReset() {
    return WriteFields({FieldWrite{
        0, std::vector<uint8_t>(kLightingResetRecord.begin(), kLightingResetRecord.end())}});
}

int LightingWriter::SendKeyColour(int key, Colour c) {
    const auto rgb = ColourBytes(c);
    const int profile = int(model_.CurrentSlot());
    return WriteGroup([&] { return WriteKeyColours(rgb.data(), 3, key, profile); });
}

int LightingWriter::SendKeyColourTable() {
    const int profile = int(model_.CurrentSlot());
    const uint8_t* bank = model_.keyColours.Bank(profile);
    return WriteGroup([&] {
        int result = RESULT_OK;
        // Unlike WriteFields, a refused piece does not stop the rest; Note keeps the first failure
        // for the result. With 18 keys a piece, n = 2 starts at key 36.
        for (size_t n = 0; n < KeyColourTable::kChunks; ++n)
            Note(result, WriteKeyColours(bank + n * KeyColourTable::kChunkBytes,
                                         uint8_t(KeyColourTable::kChunkBytes),
                                         int(n * KeyColourTable::kKeysPerChunk), profile));
        return result;
    });
}

int LightingWriter::ReadKeyColourTable(int profile) {
    const int p = int(ProfileSlot(profile));
    return WriteGroup([&] {
        for (size_t n = 0; n < KeyColourTable::kChunks; ++n) {
            uint8_t reply[kReportDataSize] = {};
            const int first = int(n * KeyColourTable::kKeysPerChunk);
            int r = ReadKeyColours(reply, uint8_t(KeyColourTable::kChunkBytes), first, p);
            // Pieces already stored stay in the model when a later one fails.
            if (r != RESULT_OK)
                return r;
            // Three bytes per key: in the piece starting at key 36, k = 1 takes reply[3] to
            // reply[5] for key 37.
            for (int k = 0; k < int(KeyColourTable::kKeysPerChunk); ++k)
                model_.keyColours.Set(p, first + k,
                                      MakeColour(reply[k * 3], reply[k * 3 + 1], reply[k * 3 + 2]));
        }
        return RESULT_OK;
    });
}

} // namespace qelvar
