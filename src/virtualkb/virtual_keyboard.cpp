/*
 * Plays the keyboard's side of the command protocol in memory. HandleCommand takes one report,
 * TakeCommand checks it and applies the planned faults, Execute reads or writes a memory area, and
 * Answer builds the reply. Writes belong between a begin and an end command; the begin keeps a
 * snapshot that comes back if the group is abandoned. One mutex guards all of this: the private
 * helpers that touch the memory expect it held, while the sinks are called after it is released.
 * With a state file attached the memory is also kept on disk, under a separate lock file held for
 * the whole run, for one group or for one command.
 */
#include "virtualkb/virtual_keyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace qelvar {
namespace {

// A frame holds the report id in byte 0, the checksum in 1 and 2, the command in 3, the payload
// length in 4, the offset in 5 and 6 and, in answers, the status in 7. Two-byte values have the
// low byte first.
constexpr size_t kDataOffset = 8;
constexpr size_t kMaxData = 56;
constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusRejected = 0xFE;
constexpr uint8_t kStatusChecksum = 0xFF;
// Positions inside the state block: the active profile (0 to 2), the macro capacity in units of
// 128 bytes, then 32 slots of lighting mode numbers in which zero means an empty slot.
constexpr uint8_t kActiveProfileByte = 10;
constexpr uint8_t kCapacityByte = 11;
constexpr uint8_t kModesOffset = 12;
constexpr uint8_t kModeSlots = 32;
constexpr uint8_t kBootCommand = 0xEE;
constexpr uint8_t kBeginConfig = 1;
constexpr uint8_t kEndConfig = 2;
constexpr uint64_t kStateFileLimit = 1 << 20; // far more than any model's memory
constexpr const char* kLockSuffix = ".lock";
// How long one command waits for a state file another program holds: beyond that the keyboard
// is busy and does not answer.
constexpr std::chrono::milliseconds kCommandLockTimeout{1000};

// The commands that change the keyboard's memory.
bool IsWrite(uint8_t command) {
    // Has to name the same commands as the writing cases of Execute. A write left out here would
    // escape the group check, run under a shared file lock only and never mark the memory as
    // changed.
    switch (command) {
    case 4:
    case 6:
    case 8:
    case 10:
    case 17:
        return true;
    default:
        return false;
    }
}

// A fresh keyboard's lighting record: rainbow wave, brightness 4, speed 2, full white.
constexpr uint8_t kDefaultRecord[kVkLightingRecordSize] = {
    0x01, 0x04, 0x02, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0, 0,    0,    0,    0, 0, 0, 0, 0, 0, 1, 0, 0,
    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 1,    0, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0};

// Nineteen modes, with 19 itself left out. ResetMemory copies the list whole, so it must stay
// within the kModeSlots slots.
const std::vector<uint8_t> kDefaultModes = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                            11, 12, 13, 14, 15, 16, 17, 18, 20};

// Covers byte 3 to the end of the frame, unused payload bytes included, and keeps the low 16 bits.
// The report id and the checksum's own two bytes stay out, so the sum can be filled in last.
uint16_t Sum(const uint8_t* frame) {
    uint32_t s = 0;
    for (size_t i = 3; i < kVkReportSize; ++i)
        s += frame[i];
    return uint16_t(s);
}

// Written as a subtraction after the offset test, so nothing can wrap around. In an area of 126
// bytes, offset 84 allows a length of 42 but not 43; a length of zero passes even at offset 126.
bool InArea(size_t offset, size_t length, size_t areaSize) {
    return length <= kMaxData && offset <= areaSize && length <= areaSize - offset;
}

// The state file: a magic, the model, then each memory area in a fixed order.
constexpr char kStateMagic[8] = {'Q', 'E', 'L', 'V', 'K', 'B', '0', '1'};

// Low byte first whatever the host's byte order: 378 (0x17A) becomes 7A 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// With fewer than four bytes left it fails and leaves both the position and the value as they
// were. After a success the position is never past the end, which DecodeState relies on.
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

// The length goes into the frame as given, independent of the data's size, so a read can ask for
// 56 bytes while carrying none. Data beyond kMaxData is cut off. The checksum comes last because
// it covers everything from byte 3 on.
VkReport MakeVkFrame(uint8_t command, uint8_t length, uint16_t offset,
                     const std::vector<uint8_t>& data) {
    VkReport f{};
    f[0] = kVkCommandReportId;
    f[3] = command;
    f[4] = length;
    f[5] = uint8_t(offset);
    f[6] = uint8_t(offset >> 8);
    std::copy_n(data.begin(), std::min(data.size(), kMaxData), f.begin() + kDataOffset);
    const uint16_t sum = Sum(f.data());
    f[1] = uint8_t(sum);
    f[2] = uint8_t(sum >> 8);
    return f;
}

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
    // A group its program never ended is not kept.
    AbandonFrameLocked();
    // What is still unsaved here comes from setters such as SetKeyMap, which mark the memory as
    // changed without saving. Abandoning the group has already put the flag back to its value from
    // before the group. If the file lock cannot be had, nothing is saved.
    if (dirty_ && !statePath_.empty()) {
        FileLock fileLock;
        if (LockForCommand(fileLock, LockMode::kExclusive))
            SaveLocked();
    }
}

void VirtualKeyboard::ResetMemory() {
    factoryMap_ = BuildFactoryKeyMap(config_);
    // The three profiles' maps lie back to back, each starting as the factory map. KeyMap,
    // SetKeyMap and the offsets of commands 7 and 8 all count on this layout.
    keyMaps_.clear();
    for (int p = 0; p < 3; ++p)
        keyMaps_.insert(keyMaps_.end(), factoryMap_.begin(), factoryMap_.end());
    // An empty macro area: the header alone, names included.
    macroArea_.assign(size_t(config_.macroCapacityUnits) * 128, 0);
    // 128 units make an area of 16384 bytes. A capacity of zero makes an empty one, hence the
    // header is cut to whatever fits.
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
    // Each key has three bytes, red first. The bound on i + 2 passes over an incomplete triple at
    // the end.
    for (size_t i = 0; i + 2 < keyColours_.size(); i += 3)
        keyColours_[i] = 0xFF; // red, the colour a fresh user mode paints
}

// The checksum is computed after status and data are in place, since it covers both. Bytes of the
// payload that the command did not fill arrive as zeros.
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

// Comparing the generation before and after tells whether the plug state changed while TakeCommand
// held the mutex. The sink can only be told here, once the mutex is free, because TellPlugChange
// locks it again. A plug change made by another thread in between is seen too, and then told a
// second time.
std::optional<VkReport> VirtualKeyboard::HandleCommand(const uint8_t* report, size_t length) {
    const uint64_t before = Generation();
    std::optional<VkReport> answer = TakeCommand(report, length);
    // A boot request or a planned unplugging took the keyboard off the bus.
    if (Generation() != before)
        TellPlugChange();
    return answer;
}

std::optional<VkReport> VirtualKeyboard::TakeCommand(const uint8_t* report, size_t length) {
    // A short report is filled up with zeros and a long one is cut, so all later code can index a
    // whole frame.
    uint8_t frame[kVkReportSize] = {};
    std::memcpy(frame, report, std::min(length, kVkReportSize));
    std::optional<VkReport> answer;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!plugged_)
        return std::nullopt;
    VkReport copy;
    std::memcpy(copy.data(), frame, kVkReportSize);
    // Recorded ahead of the checks below, so the list also shows reports with another id or a
    // wrong checksum and those that stay unanswered. Reports sent while unplugged are not in it.
    received_.push_back(copy);
    if (frame[0] != kVkCommandReportId)
        return std::nullopt;
    // Both the command and the length byte must carry the value. This is decided ahead of the
    // checksum and the fault countdowns, so a boot request uses up none of them.
    if (frame[3] == kBootCommand && frame[4] == kBootCommand) {
        // The keyboard restarts into its boot loader and leaves the bus.
        AbandonFrameLocked();
        bootMode_ = true;
        plugged_ = false;
        ++generation_;
        return std::nullopt;
    }
    const uint8_t command = frame[3];
    // Shared state file: the memory is brought up to date, and kept locked while this command
    // runs; an open group holds the lock already.
    FileLock commandLock;
    // A begin is left out because BeginFrameLocked takes the lock itself, into a member that
    // outlives this call. Waiting for the file happens with the mutex held, so other callers of
    // this keyboard wait as well.
    if (SharedPerCommand() && !frameOpen_ && command != kBeginConfig) {
        if (!LockForCommand(commandLock,
                            IsWrite(command) ? LockMode::kExclusive : LockMode::kShared))
            return std::nullopt; // busy with another program: no answer
        RefreshLocked();
    }
    uint8_t status = kStatusOk;
    uint8_t data[kMaxData] = {};
    // The countdown runs over each command that gets this far, reads, begins and ends included.
    // When it runs out on anything but a write inside a group, it is spent without effect.
    const bool spoilThis = spoilCountdown_ > 0 && --spoilCountdown_ == 0;
    // After RejectCommand(2) the next command passes (2 to 1) and the one after it (1 to 0) gets
    // the chosen status. It is not carried out, even if it is a begin or an end.
    if (rejectCountdown_ > 0 && --rejectCountdown_ == 0) {
        status = rejectStatus_;
    } else if (Sum(frame) != uint16_t(frame[1] | frame[2] << 8)) {
        status = kStatusChecksum;
    } else if (command == kBeginConfig) {
        if (!BeginFrameLocked())
            return std::nullopt; // busy with another program's group: no answer
    } else if (command == kEndConfig) {
        EndFrameLocked();
    } else if (IsWrite(command) && !frameOpen_) {
        // Counted whether or not the keyboard is strict. A strict one refuses the write; otherwise
        // it is carried out and saved further down as a step of its own.
        ++protocolErrors_;
        status = strictFraming_ ? kStatusRejected : Execute(frame, data);
    } else if (spoilThis && IsWrite(command)) {
        // An altered write stores its first payload byte changed, for example 0x01 as 0x5B; the
        // other kind stores nothing. Both are answered as successful, so a program can only notice
        // by reading the memory back.
        if (spoil_ == SpoiledWrite::kAltered) {
            VkReport altered = copy;
            altered[kDataOffset] ^= 0x5A;
            Execute(altered.data(), data);
        }
        // The answer is that of a write carried out.
        status = kStatusOk;
    } else {
        status = Execute(frame, data);
    }
    if (status == kStatusOk && IsWrite(command)) {
        dirty_ = true;
        if (!frameOpen_ && !statePath_.empty())
            SaveLocked(); // a write outside any group, when the keyboard takes one
    }
    // The command has already been carried out; only its answer is lost. The second countdown
    // rests while the first is running: after DropNextAnswers(2) and DropAnswer(1), the first two
    // answers are lost to one and the third to the other.
    bool drop = dropAnswers_ > 0 || (dropCountdown_ > 0 && --dropCountdown_ == 0);
    if (dropAnswers_ > 0)
        --dropAnswers_;
    if (!drop)
        answer = Answer(frame, status, data, kMaxData);
    // Power goes after the command has run. A write inside an open group is therefore undone with
    // the group, while a write outside one, or a group this very command ended, stays.
    if (unplugCountdown_ > 0 && --unplugCountdown_ == 0) {
        AbandonFrameLocked();
        plugged_ = false;
        ++generation_;
        answer.reset();
    }
    return answer;
}

bool VirtualKeyboard::SharedPerCommand() const {
    return !statePath_.empty() && sharing_ == StateFileSharing::kPerCommand;
}

bool VirtualKeyboard::BeginFrameLocked() {
    // Keeping the first snapshot matters here: a new one would take in the writes made since the
    // first begin, and abandoning the group could no longer undo them.
    if (frameOpen_)
        return true; // a beginning sent again after its answer was lost
    if (SharedPerCommand()) {
        // The whole group is one step for the other programs sharing the file.
        if (!frameLock_.Acquire(statePath_ + kLockSuffix, LockMode::kExclusive,
                                kCommandLockTimeout))
            return false;
        RefreshLocked();
    }
    // Taken after the refresh, so that abandoning the group returns to what the file held when the
    // group began. The changed flag is part of it, which keeps older unsaved changes waiting for a
    // save.
    uncommitted_ = Snapshot{
        keyMaps_, macroArea_, state_, lighting_, keyColours_, config_.macroCapacityUnits, dirty_};
    frameOpen_ = true;
    return true;
}

void VirtualKeyboard::EndFrameLocked() {
    if (!frameOpen_)
        return; // an end sent again after its answer was lost
    frameOpen_ = false;
    uncommitted_.reset();
    // Saved before the lock is released, or another program could change the file in between and
    // have its work overwritten. If the save fails the memory stays marked as changed, and a later
    // save tries again.
    if (dirty_ && !statePath_.empty())
        SaveLocked();
    frameLock_.Release();
}

// Leaves the plug state and the generation alone; callers that take the keyboard off the bus
// change those themselves.
void VirtualKeyboard::AbandonFrameLocked() {
    if (!frameOpen_)
        return;
    frameOpen_ = false;
    if (uncommitted_) {
        // Power lost before the end: the group's writes never reached lasting memory.
        keyMaps_ = std::move(uncommitted_->keyMaps);
        macroArea_ = std::move(uncommitted_->macroArea);
        state_ = uncommitted_->state;
        lighting_ = uncommitted_->lighting;
        keyColours_ = uncommitted_->keyColours;
        config_.macroCapacityUnits = uncommitted_->capacityUnits;
        dirty_ = uncommitted_->dirty;
        uncommitted_.reset();
    }
    frameLock_.Release();
}

// Carries out one command that TakeCommand has let through and returns the status for the answer.
// The output buffer must hold kMaxData bytes and be zeroed beforehand, as a read may fill only
// part of it.
uint8_t VirtualKeyboard::Execute(const uint8_t* frame, uint8_t* data) {
    const uint8_t command = frame[3];
    const size_t len = frame[4];
    // Sixteen bits reach offset 65535, beyond the end of the largest macro area of 255 * 128 =
    // 32640 bytes.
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
        // A request for 56 bytes at offset 84 of 126 copies 126 - 84 = 42 bytes and leaves the
        // other 14 at zero. The plain read above would refuse it.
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
    case 11: // further commands without payload
    case 12:
    case 13: // test
    case 14:
        return kStatusOk;
    case 3:
        // The block is only handed over whole. Its size must not exceed kMaxData, since the copy
        // below is not bounded by anything else.
        if (offset != 0 || len != kVkStateBlockSize)
            return kStatusRejected;
        std::memcpy(data, state_.data(), kVkStateBlockSize);
        return kStatusOk;
    case 4:
        // The whole block is stored as written; only an active profile the keyboard does not
        // have is refused.
        if (offset != 0 || len != kVkStateBlockSize || in[kActiveProfileByte] > 2)
            return kStatusRejected;
        // The capacity byte is stored along with the rest, yet the macro area keeps its size: the
        // bounds of commands 9 and 10 come from the area itself and not from this byte.
        std::memcpy(state_.data(), in, kVkStateBlockSize);
        return kStatusOk;
    case 5:
        return readPart(lighting_.data(), lighting_.size());
    case 6:
        return write(lighting_.data(), lighting_.size());
    case 7:
        // All three profiles form one area, so with maps of 378 bytes profile 1 starts at offset
        // 378, and one transfer may run from one profile into the next.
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

// Goes up by one with each unplugging and each replugging. Someone who remembers the value can
// tell that the keyboard was away in the meantime, which Plugged alone would not show.
uint64_t VirtualKeyboard::Generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

bool VirtualKeyboard::Plugged() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return plugged_;
}

// EmitEvent calls a copy of the sink, so with several threads the old one may still run shortly
// after this returns. Whatever it refers to has to live that long.
void VirtualKeyboard::SetEventSink(ReportSink sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(sink);
}

void VirtualKeyboard::SetPlugSink(PlugSink sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    plugSink_ = std::move(sink);
}

// The sink is copied under the mutex and called without it, so it may call methods such as
// Plugged. With the mutex held, such a call would block forever.
void VirtualKeyboard::TellPlugChange() {
    PlugSink sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sink = plugSink_;
    }
    if (sink)
        sink();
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
    // The code travels low byte first, and a report with code zero follows as the release. An
    // event is thus always a pair, delivered in this order.
    const uint8_t press[3] = {kVkConsumerReportId, uint8_t(code), uint8_t(code >> 8)};
    const uint8_t release[3] = {kVkConsumerReportId, 0, 0};
    sink(press, sizeof press);
    sink(release, sizeof release);
}

// The inner scope ends before EmitEvent, which locks the mutex again. The event also comes after
// the change, so a program that reads the state block in response finds the new profile. If the
// state file stays locked by another program, the key press is lost and no event is sent.
void VirtualKeyboard::PressProfileKey(int profile) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_ || profile < 0 || profile > 2)
            return;
        FileLock fileLock;
        if (!BeginKeyboardChangeLocked(fileLock))
            return;
        state_[kActiveProfileByte] = uint8_t(profile);
        EndKeyboardChangeLocked();
    }
    EmitEvent(kEventProfileChanged);
}

void VirtualKeyboard::PressLightingKey() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_)
            return;
        FileLock fileLock;
        if (!BeginKeyboardChangeLocked(fileLock))
            return;
        // The clamp keeps the record inside the lighting area whatever the state block says.
        uint8_t* record =
            lighting_.data() + std::min<int>(state_[kActiveProfileByte], 2) * kVkLightingRecordSize;
        std::vector<uint8_t> modes;
        for (int i = 0; i < kModeSlots; ++i)
            if (state_[kModesOffset + i])
                modes.push_back(state_[kModesOffset + i]);
        if (!modes.empty()) {
            auto it = std::find(modes.begin(), modes.end(), record[0]);
            // Steps to the next mode of the list and wraps at its end: with the default modes, 18
            // goes to 20 and 20 to 1. A current mode that is not listed, such as 19, also goes to
            // the first.
            record[0] = (it == modes.end() || it + 1 == modes.end()) ? modes.front() : *(it + 1);
        }
        EndKeyboardChangeLocked();
    }
    EmitEvent(kEventLightingChanged);
}

// The lock belongs to the caller, so it lasts until EndKeyboardChangeLocked has saved. Inside an
// open group nothing is locked or reloaded, because the group's own lock already covers the
// change.
bool VirtualKeyboard::BeginKeyboardChangeLocked(FileLock& lock) {
    if (SharedPerCommand() && !frameOpen_) {
        if (!LockForCommand(lock, LockMode::kExclusive))
            return false;
        RefreshLocked();
    }
    return true;
}

void VirtualKeyboard::EndKeyboardChangeLocked() {
    dirty_ = true;
    // Inside a group the change goes with the group; otherwise it is kept at once.
    if (!frameOpen_ && !statePath_.empty())
        SaveLocked();
}

void VirtualKeyboard::SendEvent(uint16_t code) {
    EmitEvent(code);
}

void VirtualKeyboard::Unplug() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!plugged_)
            return;
        AbandonFrameLocked();
        plugged_ = false;
        ++generation_;
    }
    TellPlugChange();
}

void VirtualKeyboard::Replug() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (plugged_)
            return;
        // The memory and any pending fault countdowns are as they were before; boot mode alone
        // ends.
        plugged_ = true;
        bootMode_ = false;
        ++generation_;
    }
    TellPlugChange();
}

void VirtualKeyboard::DropNextAnswers(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    dropAnswers_ = std::max(0, count);
}

// Affects a single answer: DropAnswer(3) lets two through and loses the third. Zero or a negative
// number cancels it, as with the other countdowns.
void VirtualKeyboard::DropAnswer(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    dropCountdown_ = std::max(0, k);
}

void VirtualKeyboard::FailWrite(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    failWriteCountdown_ = std::max(0, k);
}

// Each call uses up one step of the countdown, so it has to be asked once per write. After
// FailWrite(2) it returns true, then false, then true again, unless SetFailWrites makes them all
// fail.
bool VirtualKeyboard::TakeWrite() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failWriteCountdown_ > 0 && --failWriteCountdown_ == 0)
        return false;
    return !failWrites_;
}

void VirtualKeyboard::SetStallWrites(bool stall) {
    std::lock_guard<std::mutex> lock(mutex_);
    stallWrites_ = stall;
}

bool VirtualKeyboard::StallWrites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stallWrites_;
}

size_t VirtualKeyboard::ProtocolErrors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return protocolErrors_;
}

void VirtualKeyboard::SetStrictFraming(bool strict) {
    std::lock_guard<std::mutex> lock(mutex_);
    strictFraming_ = strict;
}

bool VirtualKeyboard::FrameOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frameOpen_;
}

void VirtualKeyboard::RejectCommand(int k, uint8_t status) {
    std::lock_guard<std::mutex> lock(mutex_);
    rejectCountdown_ = std::max(0, k);
    rejectStatus_ = status;
}

void VirtualKeyboard::SpoilWrite(int k, SpoiledWrite how) {
    std::lock_guard<std::mutex> lock(mutex_);
    spoilCountdown_ = std::max(0, k);
    spoil_ = how;
}

void VirtualKeyboard::UnplugAfter(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    unplugCountdown_ = std::max(0, k);
}

void VirtualKeyboard::SetFailWrites(bool fail) {
    std::lock_guard<std::mutex> lock(mutex_);
    failWrites_ = fail;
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
    // With maps of 378 bytes, profile 2 covers bytes 756 to 1133.
    auto begin = keyMaps_.begin() + ptrdiff_t(profile) * config_.keyMapSize;
    return std::vector<uint8_t>(begin, begin + config_.keyMapSize);
}

void VirtualKeyboard::SetKeyMap(int profile, const std::vector<uint8_t>& map) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (profile < 0 || profile > 2)
        return;
    // A shorter map replaces only the start of the profile's map; a longer one is cut.
    size_t n = std::min<size_t>(map.size(), config_.keyMapSize);
    std::copy_n(map.begin(), n, keyMaps_.begin() + ptrdiff_t(profile) * config_.keyMapSize);
    // Not saved at once. Until a save, the flag also keeps RefreshLocked from replacing this
    // change with the file's content.
    dirty_ = true;
}

std::vector<uint8_t> VirtualKeyboard::MacroArea() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return macroArea_;
}

void VirtualKeyboard::SetMacroArea(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(macroArea_.begin(), macroArea_.end(), 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), macroArea_.size()), macroArea_.begin());
    dirty_ = true;
}

// The configuration, the byte in the state block and the size of the area change together. Going
// from 128 to 64 units drops everything past byte 8192; growing adds zeros.
void VirtualKeyboard::SetMacroCapacityUnits(uint8_t units) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_.macroCapacityUnits = units;
    state_[kCapacityByte] = units;
    macroArea_.resize(size_t(units) * 128, 0);
    dirty_ = true;
}

std::array<uint8_t, kVkStateBlockSize> VirtualKeyboard::StateBlock() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void VirtualKeyboard::SetSupportedModes(const std::vector<uint8_t>& modes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clears to the end of the block first, so no slot of a longer earlier list survives.
    std::fill(state_.begin() + kModesOffset, state_.end(), 0);
    std::copy_n(modes.begin(), std::min<size_t>(modes.size(), kModeSlots),
                state_.begin() + kModesOffset);
    dirty_ = true;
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

bool VirtualKeyboard::AttachStateFile(const std::string& path, std::string* error,
                                      StateFileSharing sharing,
                                      std::chrono::milliseconds lockTimeout) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto fail = [&](const std::string& why) {
        if (error)
            *error = path + ": " + why;
        statePath_.clear(); // never overwrite a file that holds something else
        runLock_.Release();
        return false;
    };
    statePath_ = path;
    sharing_ = sharing;
    seen_ = FileIdentity{};
    FileLock commandLock;
    // A lock for the whole run goes into the member; otherwise the local one is given back when
    // this method returns.
    FileLock& fileLock = sharing == StateFileSharing::kLockedForRun ? runLock_ : commandLock;
    if (!fileLock.Acquire(path + kLockSuffix, LockMode::kExclusive, lockTimeout))
        return fail("the state file is in use by another program, or its lock file " + path +
                    kLockSuffix + " cannot be created");
    std::string why;
    if (!LoadFileLocked(&why)) {
        // An empty text means that there is no file. Any other failure of LoadFileLocked has to
        // leave a text, or the file would be overwritten below.
        if (!why.empty())
            return fail(why);
        // No file yet: this keyboard's memory becomes its content.
        dirty_ = true;
        // SaveLocked writes nothing unless the memory is marked as changed, hence the flag set
        // just before.
        if (!SaveLocked())
            return fail("cannot be created");
    }
    return true;
}

bool VirtualKeyboard::LoadStateBytes(const std::vector<uint8_t>& bytes, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    return DecodeState(bytes, error);
}

bool VirtualKeyboard::SaveState() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (statePath_.empty())
        return false;
    FileLock fileLock;
    if (!LockForCommand(fileLock, LockMode::kExclusive))
        return false;
    // Forces the file to be written even when nothing has changed since the last save.
    dirty_ = true;
    return SaveLocked();
}

// Makes sure the file is locked, by whichever lock applies. The caller's lock is used only when
// neither the run nor an open group holds one already. A state file must be attached.
bool VirtualKeyboard::LockForCommand(FileLock& lock, LockMode mode) {
    if (sharing_ == StateFileSharing::kLockedForRun)
        return runLock_.Held();
    if (frameLock_.Held())
        return true;
    return lock.Acquire(statePath_ + kLockSuffix, mode, kCommandLockTimeout);
}

namespace {

bool IdentityOf(const std::string& path, uint64_t& device, uint64_t& inode, uint64_t& size,
                int64_t& modifiedNs) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    device = uint64_t(st.st_dev);
    inode = uint64_t(st.st_ino);
    size = uint64_t(st.st_size);
    // Seconds and nanoseconds joined into one number: 2 s and 5 ns give 2000000005. Whole seconds
    // would miss two saves of equal size within the same second, if the file kept its inode.
    modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

} // namespace

void VirtualKeyboard::RefreshLocked() {
    if (statePath_.empty() || sharing_ != StateFileSharing::kPerCommand || dirty_)
        return;
    FileIdentity now;
    // A file that is gone or unchanged since the last load or save is not read again. One that
    // could not be decoded is not remembered in seen_, so the next command tries it anew.
    if (!IdentityOf(statePath_, now.device, now.inode, now.size, now.modifiedNs) || now == seen_)
        return;
    // Another process saved the keyboard's memory since: that is what the keyboard holds now.
    // A file that went bad keeps the memory as it was.
    LoadFileLocked(nullptr);
}

// The magic takes 8 bytes and the four model numbers 16, so the first block's length stands at
// byte 24. Each block follows its length, in the order in which DecodeState numbers them 0 to 4;
// change both together.
std::vector<uint8_t> VirtualKeyboard::EncodeState() const {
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
    return out;
}

// Expects the file lock to be held. Nothing to save counts as success; a failed write leaves the
// memory marked as changed.
bool VirtualKeyboard::SaveLocked() {
    if (statePath_.empty())
        return false;
    if (!dirty_)
        return true;
    const std::vector<uint8_t> out = EncodeState();
    if (!ReplaceWholeFile(statePath_, out.data(), out.size()))
        return false;
    dirty_ = false;
    // Remembering the file just written keeps the next RefreshLocked from reading our own save
    // back.
    IdentityOf(statePath_, seen_.device, seen_.inode, seen_.size, seen_.modifiedNs);
    return true;
}

bool VirtualKeyboard::LoadFileLocked(std::string* error) {
    std::vector<uint8_t> in;
    FileReadResult read = ReadWholeFile(statePath_, in, kStateFileLimit);
    if (read == FileReadResult::kMissing) {
        if (error)
            error->clear();
        return false;
    }
    if (read != FileReadResult::kOk) {
        if (error)
            *error = read == FileReadResult::kTooLarge ? "not a virtual keyboard state file"
                                                       : FileReadProblem(read);
        return false;
    }
    FileIdentity identity;
    // Read under the same file lock as the content, so that the identity belongs to these bytes.
    // It is kept only once they have been decoded.
    IdentityOf(statePath_, identity.device, identity.inode, identity.size, identity.modifiedNs);
    if (!DecodeState(in, error))
        return false;
    seen_ = identity;
    dirty_ = false;
    return true;
}

// Everything is taken apart and checked before the first byte of memory changes, so a failure
// leaves the keyboard as it was.
bool VirtualKeyboard::DecodeState(const std::vector<uint8_t>& in, std::string* error) {
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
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
    // The size of block 0 is tested first, which makes reading its profile byte at the end valid.
    // The limit of 255 * 128 keeps the capacity within the single byte that holds it.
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
    // The capacity follows from the area's size: 16384 bytes give 128 units.
    config_.macroCapacityUnits = uint8_t(macroArea_.size() / 128);
    return true;
}

} // namespace qelvar
