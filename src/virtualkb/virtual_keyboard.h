// An emulation of the keyboard's firmware: its memory (factory and user key maps, macro area,
// device state block, lighting records, per-key colours), its answers to the command protocol,
// the event codes it reports on its consumer collection, and faults for tests. It sits behind
// the HID transport (VirtualHidTransport), so the program talks to it exactly as to a real
// keyboard.
#pragma once

#include "platform/file_io.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qelvar {

// How a write the keyboard acknowledges can still go wrong in its memory.
enum class SpoiledWrite {
    kLost,    // nothing of it is stored
    kAltered, // it is stored with its first byte changed
};

struct VirtualKeyboardConfig {
    uint16_t vendorId = 0x0C45;
    uint16_t productId = 0x5004;
    uint32_t keyCount = 126;
    uint32_t keyMapSize = 378;
    uint8_t macroCapacityUnits = 128; // the macro area holds units x 128 bytes

    static VirtualKeyboardConfig Model126();
    static VirtualKeyboardConfig Model128();
};

constexpr size_t kVkReportSize = 64;
constexpr uint8_t kVkCommandReportId = 4;
constexpr uint8_t kVkConsumerReportId = 3;
constexpr size_t kVkStateBlockSize = 44;
constexpr size_t kVkLightingRecordSize = 42;
constexpr size_t kVkLightingAreaSize = 3 * kVkLightingRecordSize;
constexpr size_t kVkKeyColourBankSize = 512;
constexpr size_t kVkKeyColourAreaSize = 3 * kVkKeyColourBankSize;

// Consumer event codes the keyboard reports of its own accord.
constexpr uint16_t kEventLightingChanged = 0x0401;
constexpr uint16_t kEventProfileChanged = 0x0402;
constexpr uint16_t kEventIconNormal = 0x1810;
constexpr uint16_t kEventIconSignalled = 0x1811;

using VkReport = std::array<uint8_t, kVkReportSize>;

// How a state file is shared with other processes.
enum class StateFileSharing {
    // The file is locked for every command: a command that writes reads the file afresh
    // (when another process changed it), carries out the write and saves at once, as if every
    // process talked to one keyboard. For long-running users (the demo mode, `watch`).
    kPerCommand,
    // The file stays locked from AttachStateFile until the keyboard object goes away, so that
    // a whole read-modify-write of its user is one step for every other process; the memory is
    // saved after each group of writes. For short runs of the command-line tool.
    kLockedForRun,
};

// How long a state file lock is waited for before giving up.
constexpr std::chrono::milliseconds kStateFileLockTimeout{30000};

class VirtualKeyboard {
public:
    explicit VirtualKeyboard(VirtualKeyboardConfig config = {});
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    const VirtualKeyboardConfig& Config() const { return config_; }

    // --- What the host sees --------------------------------------------------------------
    // An output report on the vendor collection. Returns the answer, or nothing when the
    // keyboard does not answer (boot request, dropped answer, unplugged).
    std::optional<VkReport> HandleCommand(const uint8_t* report, size_t length);

    // Incremented at every plug-in; connections opened under an older generation are dead.
    uint64_t Generation() const;
    bool Plugged() const;

    // Input reports that arise on the keyboard (consumer events) go to this sink, which the
    // transport installs; it is called with the keyboard's lock released.
    using ReportSink = std::function<void(const uint8_t* report, size_t length)>;
    void SetEventSink(ReportSink sink);
    // Called after every unplugging and plugging in (the generation changed), with the
    // keyboard's lock released, so that the transport wakes the connections waiting on it.
    using PlugSink = std::function<void()>;
    void SetPlugSink(PlugSink sink);

    // --- Keyboard-side actions -----------------------------------------------------------
    // The profile keys on the keyboard: makes p active and reports 0x402.
    void PressProfileKey(int profile);
    // The lighting key: the active profile's effect moves to the next supported one; 0x401.
    void PressLightingKey();
    // Reports any event code (press, then release).
    void SendEvent(uint16_t code);

    // --- Faults and timing ---------------------------------------------------------------
    // Commands are counted from the moment a fault is set: k = 1 is the next command.
    void Unplug();
    void Replug();
    void DropNextAnswers(int count);
    // The k-th command is carried out but its answer is lost.
    void DropAnswer(int k);
    // The k-th command is answered with `status` and not carried out.
    void RejectCommand(int k, uint8_t status = 0xFE);
    // The k-th command, when it writes, is acknowledged as usual but lost or altered in the
    // keyboard's memory: only reading it back shows it.
    void SpoilWrite(int k, SpoiledWrite how);
    // The keyboard is pulled out right after taking the k-th command.
    void UnplugAfter(int k);
    // The k-th report written to the command interface fails on the bus (the keyboard never
    // sees it), as does every report while SetFailWrites is on.
    void FailWrite(int k);
    void SetFailWrites(bool fail);
    // Called by the transport for each report written to the command interface: false when
    // the write fails.
    bool TakeWrite();
    // Writes to the command interface are not taken until this is switched off again: the
    // writer waits until its time-out.
    void SetStallWrites(bool stall);
    bool StallWrites() const;
    // Time each report (request or answer) spends on the bus.
    void SetLatency(std::chrono::microseconds perReport);
    std::chrono::microseconds Latency() const;

    // --- Memory, for tests and tools ------------------------------------------------------
    std::vector<uint8_t> FactoryKeyMap() const;
    std::vector<uint8_t> KeyMap(int profile) const;
    void SetKeyMap(int profile, const std::vector<uint8_t>& map);
    std::vector<uint8_t> MacroArea() const;
    void SetMacroArea(const std::vector<uint8_t>& bytes); // cut or zero-filled to capacity
    void SetMacroCapacityUnits(uint8_t units);
    std::array<uint8_t, kVkStateBlockSize> StateBlock() const;
    void SetSupportedModes(const std::vector<uint8_t>& modes);
    std::array<uint8_t, kVkLightingAreaSize> LightingArea() const;
    std::array<uint8_t, kVkKeyColourAreaSize> KeyColours() const;
    int ActiveProfile() const;
    bool InBootMode() const;

    // Command reports received since the last reset, each as sent.
    std::vector<VkReport> ReceivedReports() const;
    size_t ReceivedCount() const;
    void ClearReceived();

    // --- The protocol's rules -------------------------------------------------------------
    // Every write (commands 4, 6, 8, 10 and 17) belongs between BeginConfig and EndConfig. A
    // write outside such a frame is a protocol error: counted, and, while strict (the
    // default), refused with status 0xFE without being carried out. The writes of a group last
    // only once its end has been taken: unplugged before, the keyboard has them undone.
    size_t ProtocolErrors() const;
    void SetStrictFraming(bool strict);
    bool FrameOpen() const;

    // --- State file -----------------------------------------------------------------------
    // Keeps the memory in a file: loaded now when it exists (false, with the reason, when it
    // cannot be read or does not hold this model's memory; such a file is never written), and
    // written only after the memory changed. Saves replace the file atomically. Another file,
    // PATH.lock, carries the lock.
    bool AttachStateFile(const std::string& path, std::string* error = nullptr,
                         StateFileSharing sharing = StateFileSharing::kPerCommand,
                         std::chrono::milliseconds lockTimeout = kStateFileLockTimeout);
    // Replaces the memory with the content of a state file; false (memory unchanged) when the
    // bytes do not hold this model's memory.
    bool LoadStateBytes(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    bool SaveState();

private:
    VkReport Answer(const uint8_t* frame, uint8_t status, const uint8_t* data, size_t length);
    uint8_t Execute(const uint8_t* frame, uint8_t* data);
    void EmitEvent(uint16_t code);
    std::optional<VkReport> TakeCommand(const uint8_t* report, size_t length);
    void TellPlugChange();
    void ResetMemory();
    std::vector<uint8_t> EncodeState() const;
    bool DecodeState(const std::vector<uint8_t>& in, std::string* error);
    bool SaveLocked();
    bool LoadFileLocked(std::string* error);
    // Per-command sharing: the file's lock for one command, and the memory read afresh when
    // another process changed the file since this one last read or wrote it.
    bool SharedPerCommand() const;
    bool LockForCommand(FileLock& lock, LockMode mode);
    void RefreshLocked();
    // A group of writes: begun (false when another program holds the state file), ended (its
    // writes kept and saved), or abandoned when the keyboard loses power first (its writes
    // undone, as a keyboard keeps only what a group's end made lasting).
    bool BeginFrameLocked();
    void EndFrameLocked();
    void AbandonFrameLocked();
    // A change made on the keyboard itself (its profile and lighting keys).
    bool BeginKeyboardChangeLocked(FileLock& lock);
    void EndKeyboardChangeLocked();

    VirtualKeyboardConfig config_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> factoryMap_, keyMaps_, macroArea_;
    std::array<uint8_t, kVkStateBlockSize> state_{};
    std::array<uint8_t, kVkLightingAreaSize> lighting_{};
    std::array<uint8_t, kVkKeyColourAreaSize> keyColours_{};
    bool plugged_ = true;
    bool bootMode_ = false;
    uint64_t generation_ = 1;
    int dropAnswers_ = 0;
    int rejectCountdown_ = 0;
    int spoilCountdown_ = 0;
    SpoiledWrite spoil_ = SpoiledWrite::kLost;
    int unplugCountdown_ = 0;
    uint8_t rejectStatus_ = 0xFE;
    int dropCountdown_ = 0;
    int failWriteCountdown_ = 0;
    bool failWrites_ = false;
    bool stallWrites_ = false;
    bool strictFraming_ = true;
    bool frameOpen_ = false;
    size_t protocolErrors_ = 0;
    // The memory as the open group found it.
    struct Snapshot {
        std::vector<uint8_t> keyMaps, macroArea;
        std::array<uint8_t, kVkStateBlockSize> state;
        std::array<uint8_t, kVkLightingAreaSize> lighting;
        std::array<uint8_t, kVkKeyColourAreaSize> keyColours;
        uint8_t capacityUnits;
        bool dirty;
    };
    std::optional<Snapshot> uncommitted_;
    std::chrono::microseconds latency_{1000};
    std::vector<VkReport> received_;
    ReportSink sink_;
    PlugSink plugSink_;

    struct FileIdentity {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    std::string statePath_;
    StateFileSharing sharing_ = StateFileSharing::kPerCommand;
    FileLock runLock_;   // held for the whole run with kLockedForRun
    FileLock frameLock_; // held for an open group with kPerCommand
    FileIdentity seen_;  // the file as this process last read or wrote it
    bool dirty_ = false; // memory changed since the last save
};

// A command report as the program sends it: report id, command, length, offset, `data` from
// byte 8, and the checksum; for tests and tools that talk to the emulator directly.
VkReport MakeVkFrame(uint8_t command, uint8_t length = 0, uint16_t offset = 0,
                     const std::vector<uint8_t>& data = {});

// The factory key map the firmware holds for a model (keyMapSize bytes).
std::vector<uint8_t> BuildFactoryKeyMap(const VirtualKeyboardConfig& config);

} // namespace qelvar
