/*
 * Computes the colour of every drawn key while an animated lighting mode is imitated.
 * BuildPreviewLayout turns key rectangles into rows, columns, cells and two orderings, and
 * LightingPreview maps settings, layout and state to one colour per key. Cycling modes read the
 * wheel or a level table at the state's phase, while drops, rings, sparks and the typing trail are
 * worked out from the tick alone. No effect keeps anything between frames, so the same state gives
 * the same picture. PhaseRuleOf must agree with the tables that LightingPreview reads.
 */
#include "model/lighting_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace qelvar {
namespace {

// The rising channel of a wheel segment, while the falling one stays at 255, and then the
// falling channel while the rising one stays at 255.
constexpr std::array<uint8_t, 32> kWheelRise = {
    1,  3,  5,  7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
// Ends at 0 so that this channel is already dark when the next segment, which leaves it at 0,
// begins.
constexpr std::array<uint8_t, 32> kWheelFall = {
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
    69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};
constexpr int kSegment = 64;

// A level table that rises from 0 to 255 and falls back, eased so that the light lingers at
// both ends as a breathing light does.
template <size_t N>
constexpr std::array<uint8_t, N> RiseAndFall() {
    std::array<uint8_t, N> table{};
    constexpr int half = int(N / 2);
    for (int i = 0; i < int(N); ++i) {
        int t = i <= half ? i : int(N) - i;
        // Squaring the linear level gives the easing: for N = 96, entry 24 has v = 127 and becomes
        // 63, while entry 48 reaches the full 255. Entry N - 1 is as low as entry 1, so the table
        // repeats without a jump.
        int v = t * 255 / half;
        table[size_t(i)] = uint8_t(v * v / 255);
    }
    return table;
}
constexpr auto kLevels96 = RiseAndFall<96>();
constexpr auto kLevels128 = RiseAndFall<128>();

int Wrap(int n, int size) {
    // The remainder takes the sign of n, so a negative one is moved up by size: Wrap(-5, 192) is
    // 187. The size must be positive.
    int r = n % size;
    return r < 0 ? r + size : r;
}

// A level that fades from 255 to 0 over `life` ticks.
int Fade(int age, int life) {
    // Rejecting ages outside 0..life - 1 also keeps a negative v from being squared into a bright
    // level.
    if (age < 0 || age >= life)
        return 0;
    // Squared like the level tables: at age 10 of 20, v is 127 and the result 63.
    int v = (life - age) * 255 / life;
    return v * v / 255;
}

// A fixed sequence of pseudo-random numbers, so that the preview is the same on every run.
uint32_t Mix(uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return n;
}

// Distance between two cells of the 12 x 12 grid, in quarter cells, from doubled coordinates.
int Distance4(int row2a, int col2a, int row2b, int col2b) {
    // Doubled coordinates let the middle of the grid, 5.5, be the whole number 11. The root is
    // then in half cells, and the factor 2 makes quarter cells, so neighbouring cells are 4 apart.
    const int dr = row2a - row2b, dc = col2a - col2b;
    return int(std::lround(2.0 * std::sqrt(double(dr * dr + dc * dc))));
}

// A ring that spreads from a point at `speed` quarter cells a tick, `width` quarter cells to
// either side of its edge at full strength fading to the sides, and dies out over `life`.
struct Ring {
    int speed, width, life;
    int Level(int distance, int age) const {
        // The edge has travelled age * speed. With speed 2, width 4 and life 36, at age 9 it
        // stands at 18 with strength 255 * 27 / 36 = 191; a key 4 away from it gets 191 * 1 / 5 =
        // 38. Dividing by width + 1 keeps the outermost step above zero while the ring is strong.
        // Callers pass an age of 0 or more.
        const int off = std::abs(distance - age * speed);
        if (off > width || age >= life)
            return 0;
        // Fading evenly, so that a ring stays visible across the keyboard.
        return 255 * (life - age) / life * (width + 1 - off) / (width + 1);
    }
};

// Drops that fall every `period` ticks on a key chosen at random.
struct Drops {
    int period;
    Ring ring;
    uint32_t salt;
};

Colour Brightest(Colour a, Colour b) {
    auto sum = [](Colour c) { return int(Red(c)) + Green(c) + Blue(c); };
    // Picks one whole colour instead of mixing channels, so overlapping rings keep their hues. On
    // a tie the colour already there stays.
    return sum(b) > sum(a) ? b : a;
}

// Needs a layout with at least one key, since the key is chosen modulo their number.
void RandomDrops(const Drops& drops, const PreviewSettings& s, const PreviewLayout& layout,
                 uint32_t tick, std::vector<Colour>& out) {
    const int n = int(layout.keys.size());
    const int now = int(tick);
    // Starts at the latest multiple of the period and walks back over the drops still alive. With
    // period 12 and life 36, tick 40 visits the starts 36, 24 and 12; the one at 0 is already 40
    // ticks old. Starts below 0 would precede the preview.
    for (int start = now - now % drops.period; start > now - drops.ring.life && start >= 0;
         start -= drops.period) {
        // Seeding with the start tick gives a drop the same key and colour in every frame of its
        // life without storing it. The salt sets apart modes that use the same ticks.
        const uint32_t r = Mix(uint32_t(start) * 2654435761U + drops.salt);
        const PreviewKey& at = layout.keys[size_t(r % uint32_t(n))];
        const Colour colour = s.multicolour ? WheelColour(int(r >> 8)) : s.colour;
        for (size_t k = 0; k < layout.keys.size(); ++k) {
            const PreviewKey& key = layout.keys[k];
            const int d =
                Distance4(2 * key.cellRow, 2 * key.cellColumn, 2 * at.cellRow, 2 * at.cellColumn);
            const int level = drops.ring.Level(d, now - start);
            if (level > 0)
                out[k] = Brightest(out[k], ScaleColour(colour, level));
        }
    }
}

void Splash(const PreviewSettings& s, const PreviewLayout& layout, uint32_t tick,
            std::vector<Colour>& out) {
    constexpr int kPeriod = 24;
    constexpr Ring kRing{2, 6, 40};
    const int now = int(tick);
    // As the life of 40 exceeds the period of 24, a second, older ring is still visible during the
    // first 16 ticks of each period.
    for (int start = now - now % kPeriod; start > now - kRing.life && start >= 0;
         start -= kPeriod) {
        for (size_t k = 0; k < layout.keys.size(); ++k) {
            const PreviewKey& key = layout.keys[k];
            // From the middle of the grid, between cells 5 and 6.
            const int d = Distance4(2 * key.cellRow, 2 * key.cellColumn, kPreviewCells - 1,
                                    kPreviewCells - 1);
            const int level = kRing.Level(d, now - start);
            // The hue depends on the distance only, so a ring changes colour as it spreads.
            const Colour colour = s.multicolour ? WheelColour(d * 6) : s.colour;
            if (level > 0)
                out[k] = Brightest(out[k], ScaleColour(colour, level));
        }
    }
}

void Sparkle(const PreviewSettings& s, const PreviewLayout& layout, uint32_t tick,
             std::vector<Colour>& out) {
    constexpr int kPerTick = 3;
    constexpr int kLife = 20;
    const int n = int(layout.keys.size());
    // Each tick t lights the three places from 3 * t in the shuffled order, modulo the key count.
    // The search looks back from the current tick for the latest time this key was lit.
    for (size_t k = 0; k < layout.keys.size(); ++k) {
        const int place = layout.keys[k].shuffled;
        for (int age = 0; age < kLife && age <= int(tick); ++age) {
            const int t = int(tick) - age;
            // With 100 keys, place 7 gives j = 1 at t = 2, so the key lights on tick 2 as the
            // second of its three.
            const int j = Wrap(place - kPerTick * t, n);
            if (j >= kPerTick)
                continue;
            // Seeded by the lighting's own number, not the current tick, so that a spark keeps its
            // hue while it fades.
            const Colour colour =
                s.multicolour ? WheelColour(int(Mix(uint32_t(t * kPerTick + j)) % kHueWheelSize))
                              : s.colour;
            out[k] = ScaleColour(colour, Fade(age, kLife));
            // The youngest spark wins; going on would overwrite it with an older, dimmer one.
            break;
        }
    }
}

void Typing(const PreviewSettings& s, const PreviewLayout& layout, uint32_t tick,
            std::vector<Colour>& out) {
    // One key a press, every other tick, row by row; each pressed key leaves a fading trail.
    constexpr int kTicksPerPress = 2;
    constexpr int kTrail = 8;
    const int n = int(layout.keys.size());
    const int pressed = int(tick) / kTicksPerPress;
    for (size_t k = 0; k < layout.keys.size(); ++k) {
        const int order = layout.keys[k].order;
        // How many presses ago this key was hit, counting round from the last key to the first.
        const int ago = Wrap(pressed - order, n);
        // The second test keeps keys dark that have not been pressed yet: at tick 0 the last key
        // would otherwise count as pressed one step ago.
        if (ago >= kTrail || ago > pressed)
            continue;
        const Colour colour = s.multicolour ? WheelColour(order * 7) : s.colour;
        // The age is in ticks, so the trail also fades between presses. At tick 7 three presses
        // have passed; the key of order 1 is 2 presses and 5 ticks old, which gives level 120.
        out[k] = ScaleColour(colour, Fade(ago * kTicksPerPress + int(tick) % kTicksPerPress,
                                          kTrail * kTicksPerPress));
    }
}

} // namespace

const std::array<Colour, kHueWheelSize>& HueWheel() {
    // Built on the first call and shared from then on.
    static const std::array<Colour, kHueWheelSize> wheel = [] {
        std::array<Colour, kHueWheelSize> w{};
        for (int s = 0; s < 3; ++s) {
            const int falling = s, rising = (s + 1) % 3; // channels: 0 red, 1 green, 2 blue
            for (int i = 0; i < kSegment; ++i) {
                uint8_t rgb[3] = {0, 0, 0};
                // In the first segment entry 0 is almost pure red, entry 31 is yellow with both
                // channels at 255, and entry 63 is pure green, from where the next segment goes
                // on.
                rgb[rising] = i < 32 ? kWheelRise[size_t(i)] : 255;
                rgb[falling] = i < 32 ? 255 : kWheelFall[size_t(i - 32)];
                w[size_t(s * kSegment + i)] = MakeColour(rgb[0], rgb[1], rgb[2]);
            }
        }
        return w;
    }();
    return wheel;
}

Colour WheelColour(int n) {
    return HueWheel()[size_t(Wrap(n, int(kHueWheelSize)))];
}

Colour ScaleColour(Colour c, int level) {
    // Clamping keeps the products within a byte after the division.
    level = std::clamp(level, 0, 255);
    return MakeColour(uint8_t(Red(c) * level / 255), uint8_t(Green(c) * level / 255),
                      uint8_t(Blue(c) * level / 255));
}

PreviewLayout BuildPreviewLayout(const std::vector<KeyPlace>& places) {
    PreviewLayout layout;
    // The bounds below start from the first place, so there must be one.
    if (places.empty())
        return layout;
    int left = places[0].x, right = places[0].x + places[0].width;
    int top = places[0].y, bottom = places[0].y + places[0].height;
    int smallest = places[0].height;
    for (const KeyPlace& p : places) {
        left = std::min(left, p.x);
        right = std::max(right, p.x + p.width);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y + p.height);
        smallest = std::min(smallest, std::max(1, p.height));
    }
    // At least 1, because both are divisors below.
    const int width = std::max(1, right - left), height = std::max(1, bottom - top);

    // Rows: keys whose top edges lie within half a key of each other share a row.
    std::vector<int> tops;
    for (const KeyPlace& p : places)
        tops.push_back(p.y);
    std::sort(tops.begin(), tops.end());
    std::vector<int> rowStarts;
    // A top is compared with the start of its row, not with the key before it, so small offsets
    // cannot add up and merge two rows. With a smallest height of 40, tops 0 and 8 share a row and
    // 48 starts the next.
    for (int y : tops)
        if (rowStarts.empty() || y - rowStarts.back() > smallest / 2)
            rowStarts.push_back(y);
    auto rowOf = [&](int y) {
        // The last row start at or above the key's top edge. Rows beyond the sixth are counted as
        // the sixth.
        int row = int(std::upper_bound(rowStarts.begin(), rowStarts.end(), y) - rowStarts.begin());
        return std::clamp(row - 1, 0, kPreviewRows - 1);
    };

    for (const KeyPlace& p : places) {
        PreviewKey key;
        key.buttonId = p.buttonId;
        // Doubled centres avoid halves. In a field 460 wide, a key 20 wide at offset 100 has
        // centreX2 = 220 and column 220 * 23 / 920 = 5.
        const int centreX2 = 2 * (p.x - left) + p.width, centreY2 = 2 * (p.y - top) + p.height;
        key.row = rowOf(p.y);
        key.column = std::clamp(centreX2 * kPreviewColumns / (2 * width), 0, kPreviewColumns - 1);
        key.cellRow = std::clamp(centreY2 * kPreviewCells / (2 * height), 0, kPreviewCells - 1);
        key.cellColumn = std::clamp(centreX2 * kPreviewCells / (2 * width), 0, kPreviewCells - 1);
        layout.keys.push_back(key);
    }

    // The key order: row by row, left to right; and a fixed shuffle of it.
    std::vector<size_t> byPlace(places.size());
    std::iota(byPlace.begin(), byPlace.end(), 0);
    // Being stable, the sort leaves keys with equal row and x in their given order.
    std::stable_sort(byPlace.begin(), byPlace.end(), [&](size_t a, size_t b) {
        const PreviewKey &ka = layout.keys[a], &kb = layout.keys[b];
        return ka.row != kb.row ? ka.row < kb.row : places[a].x < places[b].x;
    });
    std::vector<int> shuffle(places.size());
    std::iota(shuffle.begin(), shuffle.end(), 0);
    // Swapping each place with one at or before it keeps the numbers 0..n-1 each used once, as
    // Sparkle needs. The same key count gives the same shuffle.
    for (size_t i = shuffle.size(); i > 1; --i)
        std::swap(shuffle[i - 1], shuffle[Mix(uint32_t(i) + 0x51ed) % i]);
    for (size_t i = 0; i < byPlace.size(); ++i) {
        // The keys themselves are not moved, so that frame colours still match the places by
        // index.
        layout.keys[byPlace[i]].order = int(i);
        layout.keys[byPlace[i]].shuffled = shuffle[i];
    }
    return layout;
}

// A code listed as animated also needs a case in LightingPreview, or its frame stays black.
PreviewKind PreviewKindOf(int mode) {
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
        return PreviewKind::Animated;
    case 20:
        return PreviewKind::KeyColours;
    default: // 7, 8, 9 and 17 have no animation; unknown codes show nothing
        return PreviewKind::NoFrames;
    }
}

PreviewSettings PreviewSettingsOf(const LightingFields& f) {
    return PreviewSettings{f.mode, f.multicolour, f.direction != 0, f.colourShown};
}

// The size must be that of the table the mode reads, or the cycle would jump where it wraps. Modes
// driven by the tick, and the still mode 6, get the default, whose size of 1 keeps the modulo
// valid.
PhaseRule PhaseRuleOf(const PreviewSettings& s) {
    const int wheel = int(kHueWheelSize);
    switch (s.mode) {
    case 1:
        return s.multicolour ? PhaseRule{9, wheel} : PhaseRule{7, int(kLevels96.size())};
    case 2:
        return s.multicolour ? PhaseRule{4, wheel} : PhaseRule{4, int(kLevels128.size())};
    case 3:
        return s.multicolour ? PhaseRule{4, wheel} : PhaseRule{4, int(kLevels96.size())};
    case 4:
        return {2, wheel};
    case 5:
        return {2, int(kLevels128.size())};
    case 11:
    case 12:
        return {3, wheel};
    case 18:
        return {2, wheel};
    default:
        return {};
    }
}

std::vector<Colour> LightingPreview(const PreviewSettings& s, const PreviewLayout& layout,
                                    const PreviewState& state) {
    // The check for keys also protects the effects that divide by their number.
    if (PreviewKindOf(s.mode) != PreviewKind::Animated || layout.keys.empty())
        return {};
    std::vector<Colour> out(layout.keys.size(), 0);
    // Wrapped again in case the state was advanced under another mode's rule: 150 becomes 54 in a
    // table of 96.
    const int phase = Wrap(state.phase, PhaseRuleOf(s).size);
    auto level96 = [](int n) { return int(kLevels96[size_t(Wrap(n, int(kLevels96.size())))]); };
    auto level128 = [](int n) { return int(kLevels128[size_t(Wrap(n, int(kLevels128.size())))]); };
    for (size_t k = 0; k < layout.keys.size(); ++k) {
        const PreviewKey& key = layout.keys[k];
        Colour& c = out[k];
        switch (s.mode) {
        case 1:
            // While the phase rises, adding a multiple of the column moves the pattern towards
            // lower columns.
            c = s.multicolour ? WheelColour(phase + 9 * key.column)
                              : ScaleColour(s.colour, level96(phase + 7 * key.column));
            break;
        case 2:
            c = s.multicolour
                    ? WheelColour(phase + 5 * key.column)
                    : ScaleColour(s.colour, level128(phase + (s.forward ? 5 : -5) * key.column));
            break;
        case 3:
            c = s.multicolour ? WheelColour(phase + 5 * key.order)
                              : ScaleColour(s.colour, level96(phase + 5 * key.order));
            break;
        case 4:
            c = WheelColour(phase);
            break;
        case 5:
            // The integer division makes bands of four columns, the last one of three: column 9
            // gives 9 / 4 * 32 = 64. The hue stays put and only the level follows the phase.
            c = ScaleColour(s.multicolour ? WheelColour(key.column / 4 * 32) : s.colour,
                            level128(phase));
            break;
        case 6:
            // A still gradient from wheel entry 131 in the top cells to 10 in the bottom ones.
            c = s.multicolour ? WheelColour(131 - 11 * key.cellRow) : s.colour;
            break;
        case 11:
            c = WheelColour(phase + 33 * key.order);
            break;
        case 12:
            // Six rows at 32 entries each spread over the whole wheel of 192.
            c = WheelColour(phase + 32 * key.row);
            break;
        case 18: {
            // Rings around the middle of the grid; the first direction spreads outwards.
            const int ring = std::max(std::abs(2 * key.cellRow - (kPreviewCells - 1)),
                                      std::abs(2 * key.cellColumn - (kPreviewCells - 1))) /
                             2;
            c = WheelColour(phase - 21 * ring);
            break;
        }
        default:
            break;
        }
    }
    // These effects draw a whole frame at once from the tick, onto keys that the loop above left
    // black.
    switch (s.mode) {
    case 10:
        Sparkle(s, layout, state.tick, out);
        break;
    case 13:
        RandomDrops({12, Ring{2, 4, 36}, 13}, s, layout, state.tick, out);
        break;
    case 14:
        Typing(s, layout, state.tick, out);
        break;
    case 15:
        // With a drop every 3 ticks and a life of 14, up to five small rings overlap.
        RandomDrops({3, Ring{1, 2, 14}, 15}, s, layout, state.tick, out);
        break;
    case 16:
        Splash(s, layout, state.tick, out);
        break;
    default:
        break;
    }
    return out;
}

PreviewState NextPreviewState(const PreviewSettings& s, const PreviewState& state) {
    PreviewState next = state;
    ++next.tick;
    const PhaseRule rule = PhaseRuleOf(s);
    // A backward step from 0 wraps to the end: mode 4 goes from 0 to 190.
    if (rule.step != 0)
        next.phase = Wrap(state.phase + (s.forward ? rule.step : -rule.step), rule.size);
    return next;
}

} // namespace qelvar
