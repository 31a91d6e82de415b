// Writes the seed corpora of the fuzz targets from the project's own formats and fixtures:
//   fuzz_make_seeds SOURCE_FOLDER PROGRAM_FOLDER
// (PROGRAM_FOLDER is a build's bin folder, which holds the generated skin files). The seeds
// are kept in fuzz/corpus; run this again when a format changes.
#include "model/key_conversions.h"
#include "model/key_map.h"
#include "model/macro_area.h"
#include "platform/file_io.h"
#include "profiles/profile_file.h"
#include "skin/picture_cache_format.h"
#include "virtualkb/virtual_hid_transport.h"
#include "virtualkb/virtual_keyboard.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

using namespace qelvar;
namespace fs = std::filesystem;

namespace {

// Set once in main before the first call of Seed, which puts each file under it.
fs::path g_corpus;

// Writes one seed as target/name under g_corpus, replacing a file of that name, so a second run
// refreshes the seeds. A write that fails is reported and the run goes on with the next seed.
void Seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(g_corpus / target);
    if (!ReplaceWholeFile((g_corpus / target / name).string(), bytes.data(), bytes.size()))
        std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Builds a macro whose actions follow from their index alone, so every run gives the same bytes.
// With actions = 2 the list is {0, 0x01E, 0}, {15, 0x01F, 1}; the middle number starts over at
// 0x01E after four actions.
MacroRecord Macro(uint16_t id, const std::string& name, uint8_t cycles, size_t actions) {
    MacroRecord m;
    m.id = id;
    m.SetNameUtf8(name);
    m.cycles = cycles;
    for (size_t i = 0; i < actions; ++i)
        m.actions.push_back({uint32_t(15 * i), uint16_t(0x01E + i % 4), uint16_t(i % 2)});
    return m;
}

// The one configuration that the profile, macro-area, key-map and state seeds all draw on. The
// macro assignment holds 2, the id of the second macro here, so the two must change together.
ProfileImage Sample() {
    ProfileImage image;
    image.MakeEmpty();
    image.macros = {Macro(1, "ab", 1, 2), Macro(2, "second", 3, 6)};
    const KeyAssignment kinds[] = {
        {ASSIGN_DISABLED, 0, 0, 0, 0},   {ASSIGN_KEY, 0, 0x030, 0, 0}, {ASSIGN_KEY, 0, 0x15C, 0, 0},
        {ASSIGN_KEY, 0, 0x171, 0, 0},    {ASSIGN_PROGRAM, 0, 0, 0, 0}, {ASSIGN_MACRO, 0, 2, 0, 0},
        {ASSIGN_STOP_MACRO, 0, 0, 0, 0}, {ASSIGN_TEXT, 0, 0, 0, 0},    {ASSIGN_MEDIA, 0, 17, 0, 0},
        {ASSIGN_FUNCTION, 0, 10, 0, 0},
    };
    // Each table starts one slot later than the one before: table 0 fills 0x10 to 0x19, table 1
    // 0x11 to 0x1A, table 2 0x12 to 0x1B. The tables therefore differ, and a mix-up between them
    // shows.
    for (size_t p = 0; p < 3; ++p)
        for (size_t i = 0; i < std::size(kinds); ++i)
            image.Slot(p, 0x10 + i + p) = kinds[i];
    // Texts are keyed by table * 512 + slot. The 4 and 7 are the places of ASSIGN_PROGRAM and
    // ASSIGN_TEXT in kinds, so reordering that list means changing these keys too.
    image.texts[0x10 + 4] = u"/usr/bin/true";
    image.texts[0x10 + 7] = u"Hello";
    image.texts[512 + 0x11 + 4] = u"/bin/echo";
    image.texts[512 + 0x11 + 7] = u"";
    return image;
}

// Reads bytes written as hex words parted by white space, so "05 01" gives 5 and 1. std::stoul
// throws on a word it cannot convert, so a fixture has no room for remarks.
std::vector<uint8_t> HexFile(const fs::path& path) {
    std::string text;
    ReadWholeFile(path.string(), text);
    std::istringstream in(text);
    std::vector<uint8_t> out;
    for (std::string byte; in >> byte;)
        out.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
    return out;
}

void DescriptorSeed(const std::string& name, const std::vector<uint8_t>& descriptor,
                    uint8_t reportId) {
    // The length goes low byte first, as the fuzz target puts it together again: 300 bytes give
    // 0x2C, 0x01.
    std::vector<uint8_t> seed = {uint8_t(descriptor.size()), uint8_t(descriptor.size() >> 8)};
    seed.insert(seed.end(), descriptor.begin(), descriptor.end());
    // The report is 64 bytes: the id, then 63 filler bytes that wrap at 256, so i = 7 gives 259,
    // stored as 3. The target takes everything after the descriptor as the report.
    seed.push_back(reportId);
    for (int i = 1; i < 64; ++i)
        seed.push_back(uint8_t(i * 37));
    Seed("hid_descriptor", name, seed);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SOURCE_FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    const fs::path source = argv[1], program = argv[2];
    g_corpus = source / "fuzz" / "corpus";

    // Profile files: the empty one, and one with macros, texts and every kind of assignment.
    ProfileImage empty;
    empty.MakeEmpty();
    Seed("profile_file", "empty.fwc", EncodeProfileFile(empty));
    ProfileImage sample = Sample();
    Seed("profile_file", "sample.fwc", EncodeProfileFile(sample));

    // Macro areas, the count byte first: with names, without, and the empty area.
    for (auto [name, macros, names] :
         {std::tuple{"with_names", sample.macros, true},
          std::tuple{"without_names",
                     std::vector<MacroRecord>{Macro(1, "x", 2, 3), Macro(2, "y", 1, 1),
                                              Macro(3, "z", 255, 8)},
                     false},
          std::tuple{"empty", std::vector<MacroRecord>{}, true}}) {
        // The size must be the one for the chosen form, since an area without names has its own
        // size.
        const MacroAreaSizes sizes = MacroAreaSize(macros);
        // The target passes this byte to the decoder as the macro count, so it has to match the
        // area behind it: 2, 3 and 0 for these three.
        std::vector<uint8_t> seed = {uint8_t(macros.size())};
        auto area = EncodeMacroArea(macros, names ? sizes.withNames : sizes.withoutNames, names);
        seed.insert(seed.end(), area.begin(), area.end());
        Seed("macro_area", name, seed);
    }

    // Key maps of both models (model byte, key map, factory map): as shipped, and remapped.
    for (const auto& config :
         {VirtualKeyboardConfig::Model126(), VirtualKeyboardConfig::Model128()}) {
        const std::vector<uint8_t> factory = BuildFactoryKeyMap(config);
        // The target looks at the lowest bit only: 1 picks the 128-key model, 0 the 126-key one.
        // It then splits the rest at that model's map size, so both maps must have the full size.
        const uint8_t model = config.keyCount == 128 ? 1 : 0;
        std::vector<uint8_t> seed = {model};
        seed.insert(seed.end(), factory.begin(), factory.end());
        seed.insert(seed.end(), factory.begin(), factory.end());
        Seed("key_map", "factory_" + std::to_string(config.keyCount), seed);
        // The factory map is the base that table 0 is encoded over, and the same map follows in
        // the seed for the decoder to compare with.
        auto remapped = EncodeKeyMap(sample.tables[0], sample.macros, factory.data(),
                                     config.keyCount, config.keyMapSize);
        seed = {model};
        seed.insert(seed.end(), remapped.begin(), remapped.end());
        seed.insert(seed.end(), factory.begin(), factory.end());
        Seed("key_map", "remapped_" + std::to_string(config.keyCount), seed);
    }

    // Report descriptors: the real ones of the test fixtures and the virtual keyboard's.
    for (const auto& entry : fs::directory_iterator(source / "tests" / "data" / "hid"))
        if (entry.path().extension() == ".hex")
            DescriptorSeed(entry.path().stem().string(), HexFile(entry.path()), 1);
    DescriptorSeed("virtual_keyboard", VirtualHidTransport::KeyboardInterfaceDescriptor(), 0);
    DescriptorSeed("virtual_vendor", VirtualHidTransport::VendorInterfaceDescriptor(), 4);

    // INI text: the language file and the skin's layout files (a selector byte first).
    std::vector<fs::path> iniFiles = {source / "resources" / "Lang0409.ini"};
    for (const char* skin : {"Main.ini", "Composite.ini", "Profile.ini", "UpdateDlg.ini"})
        iniFiles.push_back(program / "Skins" / skin);
    // The target takes the key from selector % 8 and the value from (selector >> 4) % 5. Steps of
    // 0x13 change both: 0x00, 0x13, 0x26, 0x39 and 0x4C pick keys 0, 3, 6, 1, 4 and values 0 to 4,
    // so five files use every value once.
    uint8_t selector = 0;
    for (const auto& file : iniFiles) {
        std::string text;
        if (ReadWholeFile(file.string(), text) != FileReadResult::kOk) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            continue;
        }
        std::vector<uint8_t> seed = {selector};
        selector = uint8_t(selector + 0x13);
        seed.insert(seed.end(), text.begin(), text.end());
        Seed("ini", file.filename().string(), seed);
    }

    // State files of both models: fresh, and holding a configuration.
    const fs::path scratch = fs::temp_directory_path() / "qelvar-seed.state";
    for (const auto& config :
         {VirtualKeyboardConfig::Model126(), VirtualKeyboardConfig::Model128()}) {
        for (bool configured : {false, true}) {
            // Each pass starts without a state file, so nothing of the previous keyboard carries
            // over into a fresh one.
            fs::remove(scratch);
            {
                // The inner block ends the keyboard's life before its file is read back below.
                VirtualKeyboard kb(config);
                kb.AttachStateFile(scratch.string());
                if (configured) {
                    const auto factory = kb.FactoryKeyMap();
                    kb.SetKeyMap(1, EncodeKeyMap(sample.tables[1], sample.macros, factory.data(),
                                                 config.keyCount, config.keyMapSize));
                    const MacroAreaSizes sizes = MacroAreaSize(sample.macros);
                    kb.SetMacroArea(EncodeMacroArea(sample.macros, sizes.withNames, true));
                    kb.PressProfileKey(1);
                }
            }
            std::string bytes;
            ReadWholeFile(scratch.string(), bytes);
            Seed("state_file",
                 std::string(configured ? "configured_" : "fresh_") +
                     std::to_string(config.keyCount),
                 Bytes(bytes));
        }
    }
    fs::remove(scratch);
    // The lock file beside the state file goes too; fs::remove accepts a file that is not there.
    fs::remove(scratch.string() + ".lock");

    // Cache files of kept pictures: an opaque one and one with alpha, each a few pixels.
    for (const auto& [name, format, path] :
         {std::tuple{"rgb32", CachedPixelFormat::kRgb32,
                     std::string("/usr/lib/qelvar/Skins/main_back.jpg")},
          std::tuple{"argb32", CachedPixelFormat::kArgb32,
                     std::string("/opt/q/icons/icon128.png")}}) {
        CachedPictureLayout layout;
        layout.width = 4;
        layout.height = 3;
        layout.format = format;
        layout.source = {path, 122850, 1765000000123456789, 11100431, 65024};
        std::vector<uint8_t> file = *EncodeCachedPictureHead(layout);
        // Four bytes for each of the 4 * 3 pixels, 48 in all, because the target holds a parsed
        // file to exactly the length its layout gives. Pixel 11 is 11, 77, 143, 0xff.
        for (uint32_t i = 0; i < layout.width * layout.height; ++i)
            file.insert(file.end(), {uint8_t(i), uint8_t(i * 7), uint8_t(i * 13), 0xff});
        Seed("picture_cache", name, file);
    }
    return 0;
}
