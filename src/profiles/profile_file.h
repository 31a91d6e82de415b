// The profile file (".fwc", and the working copy "$Profile0"): a 32-byte header, a 32-byte
// device block, four key tables, the macro records and the string area, little-endian.
#pragma once

#include "profiles/profile_image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

constexpr uint16_t kProfileMagic = 0x4446; // "FD"
constexpr uint16_t kProfileHeaderSize = 32;
constexpr uint16_t kProfileCountInFile = 3;
constexpr uint16_t kProfileFormatVersion = 1;
constexpr uint16_t kProfileSlotCount = 2048;
constexpr size_t kDeviceInfoBlockSize = 32;
constexpr size_t kKeyTablesOffset = kProfileHeaderSize + kDeviceInfoBlockSize;
constexpr size_t kProfileBlockSize = kKeyTablesOffset + kKeyTableCount * kKeyTableSize;
static_assert(kProfileBlockSize == 32832);
// Profile files are smaller than 4 GiB.
constexpr uint64_t kMaxProfileFileSize = 0xFFFFFFFEull;

struct ProfileFileHeader {
    uint16_t magic = kProfileMagic;
    uint16_t headerSize = kProfileHeaderSize;
    uint16_t profileCount = kProfileCountInFile;
    uint16_t version = kProfileFormatVersion;
    uint32_t fileSize = kProfileBlockSize;
    uint16_t slotCount = kProfileSlotCount;
    uint16_t macroCount = 0;
    uint32_t textBytes = 0;
    uint8_t flag = 0;
    uint8_t checksum = 0; // sum of bytes 0..30 modulo 256

    // A header describing these contents, its checksum computed.
    static ProfileFileHeader For(size_t macroCount, size_t textBytes, uint8_t flag);
    void Encode(uint8_t* out32) const;
    static ProfileFileHeader Decode(const uint8_t* in32);
    // The checksum the bytes of an encoded header should carry.
    static uint8_t Checksum(const uint8_t* in32);
    // Every rule a valid header keeps.
    bool Valid() const;
};

void EncodeDeviceInfoBlock(uint8_t* out32);

// Packs the image's texts, in slot order, into its string area and stores each text's offset
// in the program or text entry that owns it.
void PackTexts(ProfileImage& image);

// The whole file for an image. The offsets of the packed texts are stored in the image's
// program and text entries, as the file holds them.
std::vector<uint8_t> EncodeProfileFile(ProfileImage& image);

// Reads a whole file into an image. False (image untouched) for a file that is not whole and
// sound: a bad header, a file shorter than its header says, a macro record that breaks its
// limits, a text offset outside the string area or a text without its terminator.
bool DecodeProfileFile(const uint8_t* data, size_t length, ProfileImage& image,
                       std::string* why = nullptr);

// Writes the image to path. The file is written beside and renamed over the old one, so a
// failure leaves any previous file whole. Takes the configuration lock when asked.
bool SaveProfileFile(const std::string& path, ProfileImage& image, bool takeLock);
// SaveProfileFile of the profile image to the working file, only when that file exists.
int SaveWorkingProfile(bool takeLock);
// 1 when the whole image was loaded, 0 otherwise (image untouched).
int LoadProfileFile(const std::string& path, ProfileImage& image);
// 1 valid, 0 invalid or missing (after showing "PROFILE_FORMAT_ERROR" for a bad file),
// -2 when the file cannot be opened, -3 when memory is short.
int ValidateProfileFile(const std::string& path);
// An empty profile: written to path, or, when inMemory, made the profile image. 1 or 0.
int CreateEmptyProfile(const std::string& path, uint8_t flag, bool inMemory);

// Writes bytes to path through a temporary file in the same folder and a rename.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace qelvar
