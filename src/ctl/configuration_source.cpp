/*
 * Fills a profile image from the connected keyboard or from a profile file, with the matching
 * header on request; every failure is printed through Fail before false is returned, so a caller
 * must not report it again.
 */
#include "ctl/configuration_source.h"

#include "platform/file_io.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_file.h"

#include <algorithm>

namespace qelvar::ctl {

bool ReadConfiguration(Context& ctx, const ConfigurationSource& source, ProfileImage& image,
                       ProfileFileHeader* header) {
    if (source.Keyboard()) {
        if (!ConnectForConfiguration(ctx))
            return false;
        if (!ReadDeviceConfiguration(image)) {
            Fail(ctx, "no answer: the keyboard's configuration could not be read");
            return false;
        }
        // The keyboard has no file header, so one is built. PackTexts comes first because the
        // header records the size of the text area; the macro count is capped at MACRO_MAX_COUNT.
        if (header) {
            PackTexts(image);
            *header = ProfileFileHeader::For(std::min(image.macros.size(), MACRO_MAX_COUNT),
                                             image.textArea.size(), image.flag);
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadWholeFile(source.path, bytes, kMaxProfileFileSize);
    if (read != FileReadResult::kOk) {
        Fail(ctx, source.path + " " + FileReadProblem(read));
        return false;
    }
    std::string why;
    if (!DecodeProfileFile(bytes.data(), bytes.size(), image, &why)) {
        Fail(ctx, FormatText(GetText("PROFILE_FORMAT_ERROR"), source.path) + " (" + why + ")");
        return false;
    }
    // Decoded only after DecodeProfileFile accepted the bytes, since this call is given no length
    // to check.
    if (header)
        *header = ProfileFileHeader::Decode(bytes.data());
    return true;
}

} // namespace qelvar::ctl
