#include "virtualkb/virtual_keyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace qelvar {
namespace {

constexpr size_t kDataOffset = 8;
constexpr size_t kMaxData = 56;
constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusRejected = 0xFE;
constexpr uint8_t kStatusChecksum = 0xFF;
constexpr uint8_t kActiveProfileByte = 10;
constexpr uint8_t kCapacityByte = 11;
constexpr uint8_t kModesOffset = 12;
constexpr uint8_t kModeSlots = 32;
constexpr uint8_t kBootCommand = 0xEE;

// A fresh keyboard's lighting record: rainbow wave, brightness 4, speed 2, full white.
constexpr uint8_t kDefaultRecord[kVkLightingRecordSize] = {
    0x01, 0x04, 0x02, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0, 0,    0,    0,    0, 0, 0, 0, 0, 0, 1, 0, 0,
    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 1,    0, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0};

const std::vector<uint8_t> kDefaultModes = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                            11, 12, 13, 14, 15, 16, 17, 18, 20};

uint16_t Sum(const uint8_t* frame) {
    uint32_t s = 0;
    for (size_t i = 3; i < kVkReportSize; ++i)
        s += frame[i];
    return uint16_t(s);
}

bool InArea(size_t offset, size_t length, size_t areaSize) {
    return length <= kMaxData && offset <= areaSize && length <= areaSize - offset;
}

// The state file: a magic, the model, then each memory area in a fixed order.
constexpr char kStateMagic[8] = {'Q', 'E', 'L', 'V', 'K', 'B', '0', '1'};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

bool GetU32(const std::vector<uint8_t>& in, size_t& at, uint32_t& v) {
    if (in.size() < at + 4)
        return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(in[at + i]) << (8 * i);
    at += 4;
    return true;
}

} // namespace

VirtualKeyboardConfig VirtualKeyboardConfig::Model126() {
    return {0x0C45, 0x5004, 126, 378, 128};
}
VirtualKeyboardConfig VirtualKeyboardConfig::Model128() {
    return {0x320F, 0x5000, 128, 512, 128};
}

VirtualKeyboard::VirtualKeyboard(VirtualKeyboardConfig config) : config_(config) {
    ResetMemory();
}

VirtualKeyboard::~VirtualKeyboard() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!statePath_.empty())
        SaveLocked();
}

void VirtualKeyboard::ResetMemory() {
    factoryMap_ = BuildFactoryKeyMap(config_);
    keyMaps_.clear();
    for (int p = 0; p < 3; ++p)
        keyMaps_.insert(keyMaps_.end(), factoryMap_.begin(), factoryMap_.end());
    // An empty macro area: the header alone, names included.
    macroArea_.assign(size_t(config_.macroCapacityUnits) * 128, 0);
    const uint8_t header[8] = {0xAA, 0x55, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00};
    std::memcpy(macroArea_.data(), header, std::min(macroArea_.size(), sizeof header));
    state_.fill(0);
    const uint8_t version[10] = {'Q', 'V', 0x02, 0x13, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(state_.data(), version, sizeof version);
    state_[kCapacityByte] = config_.macroCapacityUnits;
    std::copy(kDefaultModes.begin(), kDefaultModes.end(), state_.begin() + kModesOffset);
    for (int p = 0; p < 3; ++p)
        std::memcpy(lighting_.data() + p * kVkLightingRecordSize, kDefaultRecord,
                    kVkLightingRecordSize);
    keyColours_.fill(0);
    for (size_t i = 0; i + 2 < keyColours_.size(); i += 3)
        keyColours_[i] = 0xFF; // red, the colour a fresh user mode paints
}

VkReport VirtualKeyboard::Answer(const uint8_t* frame, uint8_t status, const uint8_t* data,
                                 size_t length) {
    VkReport r{};
    r[0] = kVkCommandReportId;
    std::memcpy(r.data() + 3, frame + 3, 4); // command, length and offset echoed
    r[7] = status;
    if (data && length)
        std::memcpy(r.data() + kDataOffset, data, std::min(length, kMaxData));
    uint16_t sum = Sum(r.data());
    r[1] = uint8_t(sum);
    r[2] = uint8_t(sum >> 8);
    return r;
}

std::optional<VkReport> VirtualKeyboard::HandleCommand(const uint8_t* report, size_t length) {
    uint8_t frame[kVkReportSize] = {};
    std::memcpy(frame, report, std::min(length, kVkReportSize));
    bool save = false;
    std::optional<VkReport> answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_)
            return std::nullopt;
        VkReport copy;
        std::memcpy(copy.data(), frame, kVkReportSize);
        received_.push_back(copy);
        if (frame[0] != kVkCommandReportId)
            return std::nullopt;
        if (frame[3] == kBootCommand && frame[4] == kBootCommand) {
            bootMode_ = true; // the keyboard restarts into its boot loader and leaves the bus
            plugged_ = false;
            ++generation_;
            return std::nullopt;
        }
        uint8_t status = kStatusOk;
        uint8_t data[kMaxData] = {};
        if (rejectCountdown_ > 0 && --rejectCountdown_ == 0) {
            status = rejectStatus_;
        } else if (Sum(frame) != uint16_t(frame[1] | frame[2] << 8)) {
            status = kStatusChecksum;
        } else {
            status = Execute(frame, data);
            save = status == kStatusOk &&
                   (frame[3] == 2 || frame[3] == 4); // end of a group, or the state block
        }
        if (dropAnswers_ > 0) {
            --dropAnswers_;
        } else {
            answer = Answer(frame, status, data, kMaxData);
        }
        if (save && !statePath_.empty())
            SaveLocked();
        if (unplugCountdown_ > 0 && --unplugCountdown_ == 0) {
            plugged_ = false;
            ++generation_;
            answer.reset();
        }
    }
    return answer;
}

uint8_t VirtualKeyboard::Execute(const uint8_t* frame, uint8_t* data) {
    const uint8_t command = frame[3];
    const size_t len = frame[4];
    const size_t offset = size_t(frame[5] | frame[6] << 8);
    const uint8_t* in = frame + kDataOffset;
    auto read = [&](const uint8_t* area, size_t size) -> uint8_t {
        if (!InArea(offset, len, size))
            return kStatusRejected;
        std::memcpy(data, area + offset, len);
        return kStatusOk;
    };
    // Parameter reads answer whatever part of the request lies inside the area (the three
    // lighting records are read as 56 bytes at 0, 42 and 84 of a 126-byte area).
    auto readPart = [&](const uint8_t* area, size_t size) -> uint8_t {
        if (len > kMaxData || offset >= size)
            return kStatusRejected;
        std::memcpy(data, area + offset, std::min(len, size - offset));
        return kStatusOk;
    };
    auto write = [&](uint8_t* area, size_t size) -> uint8_t {
        if (!InArea(offset, len, size))
            return kStatusRejected;
        std::memcpy(area + offset, in, len);
        return kStatusOk;
    };
    switch (command) {
    case 1:  // begin a group of writes
    case 2:  // end it
    case 11: // further commands without payload
    case 12:
    case 13: // test
    case 14:
        return kStatusOk;
    case 3:
        if (offset != 0 || len != kVkStateBlockSize)
            return kStatusRejected;
        std::memcpy(data, state_.data(), kVkStateBlockSize);
        return kStatusOk;
    case 4:
        // Only the active profile is the host's to change; the rest describes the firmware.
        if (offset != 0 || len != kVkStateBlockSize || in[kActiveProfileByte] > 2)
            return kStatusRejected;
        state_[kActiveProfileByte] = in[kActiveProfileByte];
        return kStatusOk;
    case 5:
        return readPart(lighting_.data(), lighting_.size());
    case 6:
        return write(lighting_.data(), lighting_.size());
    case 7:
        return read(keyMaps_.data(), keyMaps_.size());
    case 8:
        return write(keyMaps_.data(), keyMaps_.size());
    case 9:
        return read(macroArea_.data(), macroArea_.size());
    case 10:
        return write(macroArea_.data(), macroArea_.size());
    case 15:
        return read(factoryMap_.data(), factoryMap_.size());
    case 16:
        return readPart(keyColours_.data(), keyColours_.size());
    case 17:
        return write(keyColours_.data(), keyColours_.size());
    default:
        return kStatusRejected;
    }
}

uint64_t VirtualKeyboard::Generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

bool VirtualKeyboard::Plugged() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return plugged_;
}

void VirtualKeyboard::SetEventSink(ReportSink sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(sink);
}

void VirtualKeyboard::EmitEvent(uint16_t code) {
    ReportSink sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_)
            return;
        sink = sink_;
    }
    if (!sink)
        return;
    const uint8_t press[3] = {kVkConsumerReportId, uint8_t(code), uint8_t(code >> 8)};
    const uint8_t release[3] = {kVkConsumerReportId, 0, 0};
    sink(press, sizeof press);
    sink(release, sizeof release);
}

void VirtualKeyboard::PressProfileKey(int profile) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_ || profile < 0 || profile > 2)
            return;
        state_[kActiveProfileByte] = uint8_t(profile);
        if (!statePath_.empty())
            SaveLocked();
    }
    EmitEvent(kEventProfileChanged);
}

void VirtualKeyboard::PressLightingKey() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_)
            return;
        uint8_t* record = lighting_.data() + state_[kActiveProfileByte] * kVkLightingRecordSize;
        std::vector<uint8_t> modes;
        for (int i = 0; i < kModeSlots; ++i)
            if (state_[kModesOffset + i])
                modes.push_back(state_[kModesOffset + i]);
        if (!modes.empty()) {
            auto it = std::find(modes.begin(), modes.end(), record[0]);
            record[0] = (it == modes.end() || it + 1 == modes.end()) ? modes.front() : *(it + 1);
        }
        if (!statePath_.empty())
            SaveLocked();
    }
    EmitEvent(kEventLightingChanged);
}

void VirtualKeyboard::SendEvent(uint16_t code) {
    EmitEvent(code);
}

void VirtualKeyboard::Unplug() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (plugged_) {
        plugged_ = false;
        ++generation_;
    }
}

void VirtualKeyboard::Replug() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!plugged_) {
        plugged_ = true;
        bootMode_ = false;
        ++generation_;
    }
}

void VirtualKeyboard::DropNextAnswers(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    dropAnswers_ = std::max(0, count);
}

void VirtualKeyboard::RejectCommand(int k, uint8_t status) {
    std::lock_guard<std::mutex> lock(mutex_);
    rejectCountdown_ = std::max(0, k);
    rejectStatus_ = status;
}

void VirtualKeyboard::UnplugAfter(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    unplugCountdown_ = std::max(0, k);
}

void VirtualKeyboard::SetFailWrites(bool fail) {
    std::lock_guard<std::mutex> lock(mutex_);
    failWrites_ = fail;
}

bool VirtualKeyboard::FailWrites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failWrites_;
}

void VirtualKeyboard::SetLatency(std::chrono::microseconds perReport) {
    std::lock_guard<std::mutex> lock(mutex_);
    latency_ = perReport;
}

std::chrono::microseconds VirtualKeyboard::Latency() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return latency_;
}

std::vector<uint8_t> VirtualKeyboard::FactoryKeyMap() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return factoryMap_;
}

std::vector<uint8_t> VirtualKeyboard::KeyMap(int profile) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (profile < 0 || profile > 2)
        return {};
    auto begin = keyMaps_.begin() + ptrdiff_t(profile) * config_.keyMapSize;
    return std::vector<uint8_t>(begin, begin + config_.keyMapSize);
}

void VirtualKeyboard::SetKeyMap(int profile, const std::vector<uint8_t>& map) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (profile < 0 || profile > 2)
        return;
    size_t n = std::min<size_t>(map.size(), config_.keyMapSize);
    std::copy_n(map.begin(), n, keyMaps_.begin() + ptrdiff_t(profile) * config_.keyMapSize);
}

std::vector<uint8_t> VirtualKeyboard::MacroArea() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return macroArea_;
}

void VirtualKeyboard::SetMacroArea(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(macroArea_.begin(), macroArea_.end(), 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), macroArea_.size()), macroArea_.begin());
}

void VirtualKeyboard::SetMacroCapacityUnits(uint8_t units) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_.macroCapacityUnits = units;
    state_[kCapacityByte] = units;
    macroArea_.resize(size_t(units) * 128, 0);
}

std::array<uint8_t, kVkStateBlockSize> VirtualKeyboard::StateBlock() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void VirtualKeyboard::SetSupportedModes(const std::vector<uint8_t>& modes) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(state_.begin() + kModesOffset, state_.end(), 0);
    std::copy_n(modes.begin(), std::min<size_t>(modes.size(), kModeSlots),
                state_.begin() + kModesOffset);
}

std::array<uint8_t, kVkLightingAreaSize> VirtualKeyboard::LightingArea() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lighting_;
}

std::array<uint8_t, kVkKeyColourAreaSize> VirtualKeyboard::KeyColours() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keyColours_;
}

int VirtualKeyboard::ActiveProfile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_[kActiveProfileByte];
}

bool VirtualKeyboard::InBootMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bootMode_;
}

std::vector<VkReport> VirtualKeyboard::ReceivedReports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

size_t VirtualKeyboard::ReceivedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

void VirtualKeyboard::ClearReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
}

bool VirtualKeyboard::AttachStateFile(const std::string& path, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    statePath_ = path;
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        return SaveLocked() || (error && (*error = "cannot create " + path, false));
    probe.close();
    if (!LoadLocked(path, error)) {
        statePath_.clear(); // never overwrite a file that holds something else
        return false;
    }
    return true;
}

bool VirtualKeyboard::SaveState() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return SaveLocked();
}

bool VirtualKeyboard::SaveLocked() const {
    if (statePath_.empty())
        return false;
    std::vector<uint8_t> out(kStateMagic, kStateMagic + sizeof kStateMagic);
    PutU32(out, config_.vendorId);
    PutU32(out, config_.productId);
    PutU32(out, config_.keyCount);
    PutU32(out, config_.keyMapSize);
    auto block = [&](const uint8_t* p, size_t n) {
        PutU32(out, uint32_t(n));
        out.insert(out.end(), p, p + n);
    };
    block(state_.data(), state_.size());
    block(lighting_.data(), lighting_.size());
    block(keyColours_.data(), keyColours_.size());
    block(keyMaps_.data(), keyMaps_.size());
    block(macroArea_.data(), macroArea_.size());
    // Written beside and renamed over, so that a crash never leaves half a file.
    std::string tmp = statePath_ + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())))
            return false;
        f.flush();
        if (!f)
            return false;
    }
    return std::rename(tmp.c_str(), statePath_.c_str()) == 0;
}

bool VirtualKeyboard::LoadLocked(const std::string& path, std::string* error) {
    auto fail = [&](const char* why) {
        if (error)
            *error = path + ": " + why;
        return false;
    };
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (in.size() < sizeof kStateMagic || std::memcmp(in.data(), kStateMagic, sizeof kStateMagic))
        return fail("not a virtual keyboard state file");
    size_t at = sizeof kStateMagic;
    uint32_t vid, pid, keys, mapSize;
    if (!GetU32(in, at, vid) || !GetU32(in, at, pid) || !GetU32(in, at, keys) ||
        !GetU32(in, at, mapSize))
        return fail("truncated state file");
    if (vid != config_.vendorId || pid != config_.productId || keys != config_.keyCount ||
        mapSize != config_.keyMapSize)
        return fail("holds the memory of the other keyboard model");
    std::vector<uint8_t> blocks[5];
    for (auto& b : blocks) {
        uint32_t n;
        if (!GetU32(in, at, n) || in.size() - at < n)
            return fail("truncated state file");
        b.assign(in.begin() + ptrdiff_t(at), in.begin() + ptrdiff_t(at + n));
        at += n;
    }
    if (blocks[0].size() != state_.size() || blocks[1].size() != lighting_.size() ||
        blocks[2].size() != keyColours_.size() || blocks[3].size() != keyMaps_.size() ||
        blocks[4].size() % 128 != 0 || blocks[4].size() > 255 * 128 ||
        blocks[0][kActiveProfileByte] > 2)
        return fail("damaged state file");
    std::copy(blocks[0].begin(), blocks[0].end(), state_.begin());
    std::copy(blocks[1].begin(), blocks[1].end(), lighting_.begin());
    std::copy(blocks[2].begin(), blocks[2].end(), keyColours_.begin());
    keyMaps_ = blocks[3];
    macroArea_ = blocks[4];
    config_.macroCapacityUnits = uint8_t(macroArea_.size() / 128);
    state_[kCapacityByte] = config_.macroCapacityUnits;
    return true;
}

} // namespace qelvar
