// The colour chooser behind the "other" entry of a colour button: the platform's standard
// colour dialog, or anything else that answers the same question (tests script it).
#pragma once

#include <cstdint>
#include <optional>

class QWidget;

namespace qelvar {

class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // The colour (0x00BBGGRR) the user chose, starting from `initial`; nothing when they
    // cancelled.
    virtual std::optional<uint32_t> ChooseColour(QWidget* parent, uint32_t initial) = 0;
};

// The standard colour dialog.
class StandardColourChooser final : public ColourChooser {
public:
    std::optional<uint32_t> ChooseColour(QWidget* parent, uint32_t initial) override;
};

} // namespace qelvar
