/*
 * Turns a profile image into the bytes of a profile file and back, and loads, saves, checks and
 * creates such files. The bytes are a header, a device information block, the key tables, the
 * macro records and last a text area that program and text entries point into by offset. Saving
 * runs PackTexts first to set those offsets, then encodes and replaces the file as a whole.
 * Loading checks the header before relying on the sizes in it, and hands over an image only when
 * all of it has decoded.
 */
#include "profiles/profile_file.h"

#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/profile_values.h"

#include <cstring>
#include <new>
#include <sys/stat.h>

namespace qelvar {
namespace {

bool IsTextType(uint16_t type) {
    return type == ASSIGN_PROGRAM || type == ASSIGN_TEXT;
}

} // namespace

ProfileFileHeader ProfileFileHeader::For(size_t macroCount, size_t textBytes, uint8_t flag) {
    ProfileFileHeader h;
    h.macroCount = uint16_t(macroCount);
    h.textBytes = uint32_t(textBytes);
    h.flag = flag;
    h.fileSize = uint32_t(kProfileBlockSize + macroCount * MACRO_RECORD_SIZE + textBytes);
    uint8_t bytes[kProfileHeaderSize];
    h.Encode(bytes);
    // The checksum is taken over encoded bytes, so the header is encoded once without it; Checksum
    // leaves out byte 31, where the result is stored.
    h.checksum = Checksum(bytes);
    return h;
}

void ProfileFileHeader::Encode(uint8_t* out) const {
    std::memset(out, 0, kProfileHeaderSize);
    PutU16(out + 0, magic);
    PutU16(out + 2, headerSize);
    PutU16(out + 4, profileCount);
    PutU16(out + 6, version);
    PutU32(out + 8, fileSize);
    PutU16(out + 12, slotCount);
    PutU16(out + 14, macroCount);
    PutU32(out + 16, textBytes);
    out[30] = flag;
    out[31] = checksum;
}

ProfileFileHeader ProfileFileHeader::Decode(const uint8_t* in) {
    ProfileFileHeader h;
    h.magic = GetU16(in + 0);
    h.headerSize = GetU16(in + 2);
    h.profileCount = GetU16(in + 4);
    h.version = GetU16(in + 6);
    h.fileSize = GetU32(in + 8);
    h.slotCount = GetU16(in + 12);
    h.macroCount = GetU16(in + 14);
    h.textBytes = GetU32(in + 16);
    h.flag = in[30];
    h.checksum = in[31];
    return h;
}

uint8_t ProfileFileHeader::Checksum(const uint8_t* in) {
    unsigned sum = 0;
    for (size_t i = 0; i < 31; ++i)
        sum += in[i];
    // Only the low 8 bits are kept: a sum of 300 gives 44.
    return uint8_t(sum);
}

// Judges the fields alone; DecodeProfileFile tests the checksum and the real length, which need
// the raw bytes. The size sum is done in 64 bits because a very large textBytes could wrap around
// in 32 bits and seem to match a small fileSize.
bool ProfileFileHeader::Valid() const {
    return magic == kProfileMagic && headerSize == kProfileHeaderSize &&
           profileCount == kProfileCountInFile && version == kProfileFormatVersion &&
           fileSize >= kProfileBlockSize && slotCount == kProfileSlotCount &&
           macroCount <= MACRO_MAX_COUNT && flag <= 1 &&
           uint64_t(fileSize) ==
               uint64_t(macroCount) * MACRO_RECORD_SIZE + textBytes + kProfileBlockSize;
}

// Writes fixed values, the same for each file. DecodeProfileFile does not look at this block.
void EncodeDeviceInfoBlock(uint8_t* out) {
    std::memset(out, 0, kDeviceInfoBlockSize);
    PutU16(out + 0, 0x484B);
    PutU16(out + 2, 32);
    PutU32(out + 4, 32800);
    PutU16(out + 8, 4);
    PutU16(out + 10, 512);
    PutU16(out + 16, 0x0C45);
    PutU16(out + 18, 0x5004);
    PutU16(out + 20, 0x1C4F);
    PutU16(out + 22, 0x000E);
}

// Overwrites the value of each program and text entry with its byte offset in the new area. If the
// first such entry holds "ab", it gets offset 0 and takes 6 bytes, two per character and two for
// the terminator; an empty one after it gets 6 and takes 2, so the third gets 8.
void PackTexts(ProfileImage& image) {
    std::vector<uint8_t> area;
    for (size_t i = 0; i < kStringSlotCount; ++i) {
        KeyAssignment& a = image.Slot(i / kKeyTableSlots, i % kKeyTableSlots);
        const std::u16string& text = image.texts[i];
        if (!IsTextType(a.type))
            continue; // an empty text still takes its terminator, so the offset stays valid
        a.value = uint32_t(area.size());
        for (char16_t c : text) {
            area.push_back(uint8_t(c));
            area.push_back(uint8_t(c >> 8));
        }
        area.push_back(0);
        area.push_back(0);
    }
    image.textArea = std::move(area);
}

// The image is not const because PackTexts rewrites its offsets and text area. The flag written is
// the normal one, whatever image.flag says.
std::vector<uint8_t> EncodeProfileFile(ProfileImage& image) {
    PackTexts(image);
    const std::vector<uint8_t>& area = image.textArea;
    // Macros past the limit are left out, since Valid refuses a header that counts more.
    const size_t macros = std::min(image.macros.size(), MACRO_MAX_COUNT);
    ProfileFileHeader header = ProfileFileHeader::For(macros, area.size(), kProfileFlagNormal);
    std::vector<uint8_t> out(header.fileSize, 0);
    header.Encode(out.data());
    EncodeDeviceInfoBlock(out.data() + kProfileHeaderSize);
    for (size_t t = 0; t < kKeyTableCount; ++t)
        EncodeKeyTable(image.tables[t], out.data() + kKeyTablesOffset + t * kKeyTableSize);
    for (size_t m = 0; m < macros; ++m)
        EncodeMacroRecord(image.macros[m], out.data() + kProfileBlockSize + m * MACRO_RECORD_SIZE);
    std::copy(area.begin(), area.end(),
              out.begin() + ptrdiff_t(kProfileBlockSize + macros * MACRO_RECORD_SIZE));
    return out;
}

// On failure `image` stays as it was, because everything is decoded into a local image that is
// moved over at the end. Running out of memory throws std::bad_alloc, which the callers here
// catch.
bool DecodeProfileFile(const uint8_t* data, size_t length, ProfileImage& image, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!data || length < kProfileBlockSize)
        return fail("shorter than a profile file");
    ProfileFileHeader h = ProfileFileHeader::Decode(data);
    if (!h.Valid() || h.checksum != ProfileFileHeader::Checksum(data))
        return fail("bad header");
    // A longer file passes; bytes after fileSize are ignored.
    if (length < h.fileSize)
        return fail("shorter than its header says");

    ProfileImage loaded;
    loaded.flag = h.flag;
    for (size_t t = 0; t < kKeyTableCount; ++t)
        DecodeKeyTable(data + kKeyTablesOffset + t * kKeyTableSize, loaded.tables[t]);
    loaded.macros.resize(h.macroCount);
    std::vector<bool> idUsed(MACRO_MAX_COUNT + 1, false);
    for (size_t m = 0; m < h.macroCount; ++m) {
        MacroRecord& record = loaded.macros[m];
        if (!DecodeMacroRecord(data + kProfileBlockSize + m * MACRO_RECORD_SIZE, record))
            return fail("damaged macro record");
        // Keys find macros by id: ids must be 1..100 and unique.
        if (record.id == 0 || record.id > MACRO_MAX_COUNT || idUsed[record.id])
            return fail("macro ids out of range or used twice");
        idUsed[record.id] = true;
        record.newMacroFlag = 0; // no stored macro is new to an editor
    }
    const uint8_t* area = data + kProfileBlockSize + size_t(h.macroCount) * MACRO_RECORD_SIZE;
    const size_t areaSize = h.textBytes;
    // The texts lie in slot order without gaps, each where the one before ends; so no byte of
    // the area is read twice and the texts are never larger than the file.
    size_t next = 0;
    for (size_t i = 0; i < kStringSlotCount; ++i) {
        const KeyAssignment& a = loaded.Slot(i / kKeyTableSlots, i % kKeyTableSlots);
        if (!IsTextType(a.type))
            continue;
        // The lowest bit is dropped so that the offset falls on a whole character. After a text of
        // 2 characters at offset 0, next is 6, and a value of 6 or 7 is accepted.
        size_t at = a.value & ~uint32_t(1);
        if (at != next)
            return fail("texts not packed in slot order");
        std::u16string text;
        bool terminated = false;
        for (; at + 1 < areaSize; at += 2) {
            char16_t c = char16_t(GetU16(area + at));
            if (c == 0) {
                terminated = true;
                break;
            }
            text.push_back(c);
        }
        if (!terminated)
            return fail("text outside the string area or without its terminator");
        next = at + 2;
        loaded.texts[i] = std::move(text);
    }
    loaded.textArea.assign(area, area + areaSize);
    image = std::move(loaded);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return ReplaceWholeFile(path, bytes.data(), bytes.size());
}

// Encoding changes the image, so the lock must cover it too. With takeLock false the caller has to
// hold the lock already or use an image no other thread touches. The mutex is recursive, so a
// thread that holds it may still pass true.
bool SaveProfileFile(const std::string& path, ProfileImage& image, bool takeLock) {
    std::unique_lock<std::recursive_mutex> lock(ConfigurationLock(), std::defer_lock);
    if (takeLock)
        lock.lock();
    try {
        return WriteFileAtomically(path, EncodeProfileFile(image));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Updates the working file but does not create it: when it is missing the result is 0.
int SaveWorkingProfile(bool takeLock) {
    const std::string path = WorkingProfileFile();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return SaveProfileFile(path, TheProfileImage(), takeLock) ? 1 : 0;
}

namespace {

// Reads a whole file: 1 read, -2 cannot be opened or is not a file, -3 no memory, 0 missing
// or too large.
int ReadProfileBytes(const std::string& path, std::vector<uint8_t>& out) {
    switch (ReadWholeFile(path, out, kMaxProfileFileSize)) {
    case FileReadResult::kOk:
        return 1;
    case FileReadResult::kNoMemory:
        return -3;
    case FileReadResult::kMissing:
    case FileReadResult::kTooLarge:
        return 0;
    case FileReadResult::kFailed:
    case FileReadResult::kNotRegular:
        break;
    }
    return -2;
}

} // namespace

// Gives 0 for each kind of failure and shows no message. Unlike ValidateProfileFile, it does not
// check the values for range.
int LoadProfileFile(const std::string& path, ProfileImage& image) {
    std::vector<uint8_t> bytes;
    if (ReadProfileBytes(path, bytes) != 1)
        return 0;
    try {
        return DecodeProfileFile(bytes.data(), bytes.size(), image) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Returns 1 for a valid file and 0, with a message, for a bad format or value. When reading fails,
// the code of ReadProfileBytes is passed on without a message.
int ValidateProfileFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    int read = ReadProfileBytes(path, bytes);
    if (read != 1)
        return read;
    ProfileImage scratch; // decoding checks the header and everything after it
    std::string why;
    try {
        if (!DecodeProfileFile(bytes.data(), bytes.size(), scratch, &why)) {
            Prompts().ShowMessage(FormatText(GetText("PROFILE_FORMAT_ERROR"), path) + " (" + why +
                                  ")");
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return -3;
    }
    const std::string problem = FirstValueOutOfRange(scratch);
    if (!problem.empty()) {
        Prompts().ShowMessage(FormatText(GetText("PROFILE_VALUE_ERROR"), path) + " " + problem);
        return 0;
    }
    return 1;
}

int CreateEmptyProfile(const std::string& path, uint8_t flag, bool inMemory) {
    if (inMemory) {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().MakeEmpty(flag);
        return 1;
    }
    ProfileImage empty;
    empty.MakeEmpty(flag);
    std::vector<uint8_t> bytes = EncodeProfileFile(empty);
    // EncodeProfileFile wrote the normal flag, so the wanted one is put in afterwards. The
    // checksum covers byte 30 and must be computed again after that.
    bytes[30] = flag;
    bytes[31] = ProfileFileHeader::Checksum(bytes.data());
    return WriteFileAtomically(path, bytes) ? 1 : 0;
}

} // namespace qelvar
