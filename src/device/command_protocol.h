// The 64-byte command protocol of the keyboard's vendor collection: frame layout, checksum,
// the exchange with its time-outs and retries, chunked transfers and every command operation.
// Every operation returns one of the result codes below and never shows a message.
#pragma once

#include "device/hid_device.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace qelvar {

// Result codes of every command operation.
constexpr int RESULT_OK = 1;
constexpr int ERR_NO_ANSWER = 0;
constexpr int ERR_WRITE_FAILED = -1;
constexpr int ERR_DEVICE_FAILED = -102;
constexpr int ERR_DEVICE_REJECTED = -103;
constexpr int ERR_BAD_PROFILE = -201;

// A short English description of a result code, for logs and the command-line tool.
const char* ResultName(int result);

constexpr size_t kReportSize = 64;
constexpr size_t kReportDataSize = 56;
constexpr uint8_t kCommandReportId = 4;
constexpr uint8_t kStatusDeviceFailed = 0xFF;
constexpr uint8_t kStatusDeviceRejected = 0xFE;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kReadTimeoutMs = 300;
constexpr int kExchangeAttempts = 4;
constexpr int kEndConfigPauseMs = 10;

enum CommandCode : uint8_t {
    CMD_BEGIN_CONFIG = 1,
    CMD_END_CONFIG = 2,
    CMD_READ_DEVICE_STATE = 3,
    CMD_WRITE_DEVICE_STATE = 4,
    CMD_READ_PARAMS = 5,
    CMD_WRITE_PARAMS = 6,
    CMD_READ_KEY_MAP = 7,
    CMD_WRITE_KEY_MAP = 8,
    CMD_READ_MACRO_AREA = 9,
    CMD_WRITE_MACRO_AREA = 10,
    CMD_11 = 11,
    CMD_12 = 12,
    CMD_TEST = 13,
    CMD_14 = 14,
    CMD_READ_DEFAULT_KEY_MAP = 15,
    CMD_READ_KEY_COLOURS = 16,
    CMD_WRITE_KEY_COLOURS = 17,
    CMD_ENTER_BOOT_MODE = 0xEE,
};

// The command frame, sent as one output report.
struct CommandReport {
    uint8_t reportId;
    uint8_t checksumLow;
    uint8_t checksumHigh;
    uint8_t command;
    uint8_t length;
    uint8_t offsetLow;
    uint8_t offsetHigh;
    uint8_t reserved;
    uint8_t data[kReportDataSize];

    // A cleared frame with report id 4 and the command.
    static CommandReport Make(uint8_t command, uint8_t length = 0, uint16_t offset = 0);
    uint16_t Offset() const { return uint16_t(offsetLow | offsetHigh << 8); }
    void SetOffset(uint16_t offset) {
        offsetLow = uint8_t(offset);
        offsetHigh = uint8_t(offset >> 8);
    }
    uint16_t StoredChecksum() const { return uint16_t(checksumLow | checksumHigh << 8); }
    void UpdateChecksum();
    const uint8_t* Bytes() const { return &reportId; }
    uint8_t* Bytes() { return &reportId; }
};
static_assert(sizeof(CommandReport) == kReportSize);

// The keyboard's answer to one command.
struct CommandResponse {
    uint8_t header[7]; // not examined
    uint8_t status;
    uint8_t data[kReportDataSize];

    const uint8_t* Bytes() const { return header; }
    uint8_t* Bytes() { return header; }
};
static_assert(sizeof(CommandResponse) == kReportSize);

// The 16-bit sum of bytes 3..63 of a 64-byte frame.
uint16_t FrameChecksum(const uint8_t* frame);

// Success (1) or the status code's error for a response.
int MapStatus(const CommandResponse& response);

// The vendor collection of the keyboard, opened by the presence watcher, and the lock that
// makes each command exchange on it atomic.
CHidDevice& CommandChannel();
std::mutex& DeviceLock();

// Called with every report written ('>') and read ('<') on the command channel.
using ReportTrace = std::function<void(char direction, const uint8_t* report, size_t length)>;
void SetReportTrace(ReportTrace trace);

// Exchange primitives.
int Transfer(const uint8_t* request, size_t requestLength, uint8_t* response, size_t responseLength,
             size_t* bytes);
int SendReport(const uint8_t* request, size_t requestLength);

// Command operations.
int BeginConfig();
int EndConfig();
// A group of writes framed by BeginConfig and EndConfig. `writes` runs only when the keyboard
// acknowledged the beginning, and the end follows it whatever it returned: the keyboard does
// not keep a group whose end it has not acknowledged. The result is the first failure among
// the beginning, the writes and the end, or RESULT_OK.
int WriteGroup(const std::function<int()>& writes);
int ReadDeviceStateBlock(uint8_t* block44);
int WriteDeviceStateBlock(const uint8_t* block44);
int ReadParams(uint8_t* dest56, uint8_t length, uint16_t offset);
int WriteParams(const uint8_t* source, uint8_t length, uint16_t offset);
int ReadKeyMap(uint8_t* dest, int profile);
int WriteKeyMap(const uint8_t* source, int profile);
int ReadMacroArea(uint8_t* dest, size_t byteCount);
int WriteMacroArea(const uint8_t* source, size_t byteCount);
int SendTestCommand();
int ReadDefaultKeyMap(uint8_t* dest);
int ReadKeyColours(uint8_t* dest56, uint8_t length, int firstKey, int bank);
// Writes colours of keys from firstKey on in the colour bank of `profile`; -1 takes the
// keyboard's active profile as last known (0 while unknown).
int WriteKeyColours(const uint8_t* source, uint8_t length, int firstKey, int profile = -1);
int EnterBootMode();

} // namespace qelvar
