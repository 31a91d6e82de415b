/*
 * Turns keyboard operations into 64-byte frames and result codes. An operation that expects an
 * answer builds a frame, and Exchange adds the checksum, passes it to Transfer and maps the status
 * byte; key maps and the macro area go through Chunked, which repeats this for pieces of up to 56
 * bytes. Transfer and SendReport share one channel, used under DeviceLock and only while the
 * device state says connected. WriteGroup puts a begin and an end command around a set of writes.
 */
#include "device/command_protocol.h"

#include "device/device_state.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace qelvar {
namespace {

// Held while the trace callback runs, and Transfer and SendReport call Trace with DeviceLock held
// as well. Neither mutex is recursive, so a callback must not send commands or call
// SetReportTrace: it would wait for itself.
std::mutex g_traceMutex;
ReportTrace g_trace;

void Trace(char direction, const uint8_t* report, size_t length) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    if (g_trace)
        g_trace(direction, report, length);
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sends a prepared frame and maps the answer: the Transfer result when it is not 1, else the
// status byte. The response is left in *response.
int Exchange(CommandReport& frame, CommandResponse& response) {
    // Must come after the command, length, offset and data are set, because the sum covers them
    // all. Chunked reuses one frame, so the sum is made anew for each chunk.
    frame.UpdateChecksum();
    size_t bytes = 0;
    // Chunked also reuses the response; clearing it keeps the bytes of an earlier answer from
    // passing as part of a shorter one.
    std::memset(&response, 0, sizeof response);
    int result = Transfer(frame.Bytes(), kReportSize, response.Bytes(), kReportSize, &bytes);
    if (result != RESULT_OK)
        return result;
    return MapStatus(response);
}

int SimpleCommand(uint8_t command) {
    CommandReport frame = CommandReport::Make(command);
    CommandResponse response;
    return Exchange(frame, response);
}

// The chunked transfers: key maps, the macro area and the factory key map.
int Chunked(uint8_t command, uint8_t* dest, const uint8_t* source, size_t total, int profile,
            bool sizeIsKeyMap) {
    // The key-map size is read again on every pass, but never beyond the size the caller's
    // buffer was made for when the transfer began.
    const size_t initial = sizeIsKeyMap ? size_t(Device().keyMapSize.load()) : total;
    // If the map size grows during a transfer, the loop still stops at the initial size; if it
    // shrinks, the loop ends early.
    auto totalNow = [&] {
        return sizeIsKeyMap ? std::min(initial, size_t(Device().keyMapSize.load())) : total;
    };
    // Before the first arrival the key-map size is 0: that is no keyboard, not an empty map.
    if (sizeIsKeyMap && !Device().connected.load())
        return ERR_NO_ANSWER;
    if (totalNow() == 0)
        return RESULT_OK;
    uint32_t base = 0;
    if (command == CMD_READ_KEY_MAP || command == CMD_WRITE_KEY_MAP) {
        if (profile < 0 || profile > 2)
            return ERR_BAD_PROFILE;
        // The profiles' key maps lie one after another: with a map of 400 bytes, profile 2 starts
        // at offset 800. The factory map and the macro area start at 0, and their profile argument
        // is not looked at.
        base = uint32_t(profile) * uint32_t(Device().keyMapSize.load());
    }
    // The data area is not cleared between chunks, as the keyboard expects: the padding of a
    // short last chunk repeats the previous chunk's bytes.
    CommandReport frame = CommandReport::Make(command);
    CommandResponse response;
    for (size_t pos = 0; pos < totalNow(); pos += kReportDataSize) {
        // A total of 400 bytes goes as seven chunks of 56, which makes 392, and a last one of 8.
        size_t length = pos + kReportDataSize < totalNow() ? kReportDataSize : totalNow() - pos;
        frame.length = uint8_t(length);
        frame.SetOffset(uint16_t(base + pos));
        if (source)
            std::memcpy(frame.data, source + pos, length);
        int result = Exchange(frame, response);
        // Stops at the first failure. Chunks already written stay written, and dest keeps those
        // already read, so the caller must not take a failed read as a whole map.
        if (result != RESULT_OK)
            return result;
        if (dest)
            std::memcpy(dest + pos, response.data, length);
    }
    return RESULT_OK;
}

} // namespace

const char* ResultName(int result) {
    switch (result) {
    case RESULT_OK:
        return "success";
    case ERR_NO_ANSWER:
        return "no keyboard or no answer";
    case ERR_WRITE_FAILED:
        return "write failed";
    case ERR_DEVICE_FAILED:
        return "device failed (status 0xFF)";
    case ERR_DEVICE_REJECTED:
        return "device rejected the command (status 0xFE)";
    case ERR_BAD_PROFILE:
        return "bad profile index";
    default:
        return "unknown result";
    }
}

CommandReport CommandReport::Make(uint8_t command, uint8_t length, uint16_t offset) {
    CommandReport r;
    std::memset(&r, 0, sizeof r);
    r.reportId = kCommandReportId;
    r.command = command;
    r.length = length;
    r.SetOffset(offset);
    return r;
}

void CommandReport::UpdateChecksum() {
    uint16_t sum = FrameChecksum(Bytes());
    checksumLow = uint8_t(sum);
    // A sum of 300, or 0x012C, is stored as 0x2C in the low byte and 0x01 in the high byte.
    checksumHigh = uint8_t(sum >> 8);
}

uint16_t FrameChecksum(const uint8_t* frame) {
    uint32_t sum = 0;
    // Starts after the report id and the two checksum bytes, so an old checksum does not affect
    // the new one. The 61 bytes add up to at most 15555, which fits in 16 bits.
    for (size_t i = 3; i < kReportSize; ++i)
        sum += frame[i];
    return uint16_t(sum);
}

int MapStatus(const CommandResponse& response) {
    if (response.status == kStatusDeviceFailed)
        return ERR_DEVICE_FAILED;
    if (response.status == kStatusDeviceRejected)
        return ERR_DEVICE_REJECTED;
    // A status other than the two failure values counts as success.
    return RESULT_OK;
}

CHidDevice& CommandChannel() {
    static CHidDevice channel;
    return channel;
}

std::mutex& DeviceLock() {
    static std::mutex lock;
    return lock;
}

void SetReportTrace(ReportTrace trace) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_trace = std::move(trace);
}

int Transfer(const uint8_t* request, size_t requestLength, uint8_t* response, size_t responseLength,
             size_t* bytes) {
    // Set first, so the early returns below report no bytes.
    if (bytes)
        *bytes = 0;
    if (!Device().connected.load())
        return ERR_NO_ANSWER;
    uint8_t frame[kReportSize] = {};
    // A shorter request is padded with zeros and a longer one is cut to 64 bytes.
    std::memcpy(frame, request, std::min(requestLength, kReportSize));

    // Held over all the attempts, so that another thread's frame cannot come between a request and
    // its answer. With four attempts of up to 1000 ms to write and 300 ms to read, others may wait
    // about 5.2 seconds.
    std::lock_guard<std::mutex> lock(DeviceLock());
    if (!Device().connected.load()) // removed while this exchange waited for the lock
        return ERR_NO_ANSWER;
    CHidDevice& channel = CommandChannel();
    // A read that brings no answer sends the same frame again, so the keyboard may receive one
    // command up to four times. A failed write ends the loop at once.
    for (int attempt = 0; attempt < kExchangeAttempts; ++attempt) {
        size_t written = 0;
        if (!channel.Write(frame, kReportSize, &written, kWriteTimeoutMs))
            return ERR_WRITE_FAILED;
        Trace('>', frame, kReportSize);
        if (channel.Read(response, responseLength, bytes, kReadTimeoutMs)) {
            Trace('<', response, bytes ? *bytes : responseLength);
            return RESULT_OK;
        }
    }
    return ERR_NO_ANSWER;
}

// Returns 1 when the report was written and 0 otherwise; a failed write is not told apart from a
// missing keyboard, and no answer is read.
int SendReport(const uint8_t* request, size_t requestLength) {
    if (!Device().connected.load())
        return 0;
    uint8_t frame[kReportSize] = {};
    std::memcpy(frame, request, std::min(requestLength, kReportSize));
    std::lock_guard<std::mutex> lock(DeviceLock());
    if (!Device().connected.load())
        return 0;
    size_t written = 0;
    if (!CommandChannel().Write(frame, kReportSize, &written, kWriteTimeoutMs))
        return 0;
    Trace('>', frame, kReportSize);
    return 1;
}

int BeginConfig() {
    return SimpleCommand(CMD_BEGIN_CONFIG);
}

int EndConfig() {
    Pause(kEndConfigPauseMs);
    return SimpleCommand(CMD_END_CONFIG);
}

int WriteGroup(const std::function<int()>& writes) {
    int result = BeginConfig();
    if (result != RESULT_OK)
        return result;
    result = writes();
    const int end = EndConfig();
    // A failure of the writes hides one of the end: writes that return -103 give -103 even if the
    // end fails with 0.
    return result != RESULT_OK ? result : end;
}

int ReadDeviceStateBlock(uint8_t* block44) {
    CommandReport frame = CommandReport::Make(CMD_READ_DEVICE_STATE, kDeviceStateBlockSize, 0);
    CommandResponse response;
    int result = Exchange(frame, response);
    if (result == RESULT_OK)
        std::memcpy(block44, response.data, kDeviceStateBlockSize);
    return result;
}

int WriteDeviceStateBlock(const uint8_t* block44) {
    CommandReport frame = CommandReport::Make(CMD_WRITE_DEVICE_STATE, kDeviceStateBlockSize, 0);
    std::memcpy(frame.data, block44, kDeviceStateBlockSize);
    CommandResponse response;
    return Exchange(frame, response);
}

int ReadParams(uint8_t* dest56, uint8_t length, uint16_t offset) {
    CommandReport frame = CommandReport::Make(CMD_READ_PARAMS, length, offset);
    CommandResponse response;
    int result = Exchange(frame, response);
    // Copies all 56 data bytes whatever length was asked for, so the destination needs that much
    // room. On failure it is left untouched.
    if (result == RESULT_OK)
        std::memcpy(dest56, response.data, kReportDataSize);
    return result;
}

int WriteParams(const uint8_t* source, uint8_t length, uint16_t offset) {
    // A longer length is cut to what one frame holds; the rest is not sent and the result does not
    // show it.
    length = std::min<uint8_t>(length, kReportDataSize);
    CommandReport frame = CommandReport::Make(CMD_WRITE_PARAMS, length, offset);
    std::memcpy(frame.data, source, length);
    CommandResponse response;
    return Exchange(frame, response);
}

int ReadKeyMap(uint8_t* dest, int profile) {
    // The total of 0 is ignored, because the last argument makes Chunked take the size from the
    // device state. The buffer must hold that many bytes.
    return Chunked(CMD_READ_KEY_MAP, dest, nullptr, 0, profile, true);
}

int WriteKeyMap(const uint8_t* source, int profile) {
    return Chunked(CMD_WRITE_KEY_MAP, nullptr, source, 0, profile, true);
}

int ReadMacroArea(uint8_t* dest, size_t byteCount) {
    return Chunked(CMD_READ_MACRO_AREA, dest, nullptr, byteCount, 0, false);
}

int WriteMacroArea(const uint8_t* source, size_t byteCount) {
    return Chunked(CMD_WRITE_MACRO_AREA, nullptr, source, byteCount, 0, false);
}

int SendTestCommand() {
    return SimpleCommand(CMD_TEST);
}

int ReadDefaultKeyMap(uint8_t* dest) {
    return Chunked(CMD_READ_DEFAULT_KEY_MAP, dest, nullptr, 0, 0, true);
}

int ReadKeyColours(uint8_t* dest56, uint8_t length, int firstKey, int bank) {
    CommandReport frame =
        CommandReport::Make(CMD_READ_KEY_COLOURS, length, uint16_t(bank * 512 + firstKey * 3));
    CommandResponse response;
    int result = Exchange(frame, response);
    if (result == RESULT_OK)
        std::memcpy(dest56, response.data, kReportDataSize);
    return result;
}

int WriteKeyColours(const uint8_t* source, uint8_t length, int firstKey, int profile) {
    if (profile < 0)
        profile = std::max(0, int(Device().cachedActiveProfile.load()));
    // Cut before the copy, so that memcpy cannot run past the frame's data area.
    length = std::min<uint8_t>(length, kReportDataSize);
    CommandReport frame =
        CommandReport::Make(CMD_WRITE_KEY_COLOURS, length, uint16_t(profile * 512 + firstKey * 3));
    std::memcpy(frame.data, source, length);
    CommandResponse response;
    return Exchange(frame, response);
}

int EnterBootMode() {
    // The boot request carries 0xEE twice and no checksum, and is not answered.
    uint8_t frame[kReportSize] = {};
    frame[0] = kCommandReportId;
    frame[3] = CMD_ENTER_BOOT_MODE;
    frame[4] = CMD_ENTER_BOOT_MODE;
    // A result of 1 means only that the report was written, not that the keyboard changed mode.
    return SendReport(frame, sizeof frame);
}

} // namespace qelvar
