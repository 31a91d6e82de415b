// The lighting over the command channel: the keyboard's active profile, reading the state block
// and the lighting records into a LightingModel, and the field, reset and key-colour writes of
// the model's current profile. Every group of writes goes in one BeginConfig/EndConfig frame.
// Results are those of the command protocol (1 success, 0 no answer, negative failures).
#pragma once

#include "model/lighting_model.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qelvar {

// The keyboard's active profile: the cached value, else byte 10 of the state block (cached);
// -1 when it cannot be read.
int GetActiveProfile();
// Makes p the active profile (ignored for p < 0); the cache becomes -1 when the write fails.
void SetActiveProfile(int profile);

// Bytes for one field of a record.
struct FieldWrite {
    size_t offset;
    std::vector<uint8_t> bytes;
};

class LightingWriter {
public:
    explicit LightingWriter(LightingModel& model) : model_(model) {}

    // Clears the model's mode list, reads the state block (-1, nothing else changed, when that
    // fails), then the three records in one frame, and decodes the current profile's record.
    // A record that cannot be read keeps its old bytes and is marked as not loaded. Returns 0.
    int Load();

    // Writes fields of the current profile's record in one frame, stopping at the first the
    // keyboard refuses; the model's copy of the record takes each field the keyboard accepted.
    // Returns 1, or the first failure (of the frame's begin and end too).
    int WriteFields(std::initializer_list<FieldWrite> fields);
    int WriteFields(const std::vector<FieldWrite>& fields);
    int WriteField(size_t offset, uint8_t value);
    // The reset record over the first 35 bytes of the current profile's record.
    int WriteReset();

    // One key's colour of the current profile, and the current profile's whole table (eight
    // pieces of 18 keys).
    int SendKeyColour(int key, Colour c);
    int SendKeyColourTable();
    // Reads the keyboard's colour table of a profile into the model (the 144 key slots the
    // table writes cover). The program itself keeps the table in the user-mode files; this is
    // for looking at what the keyboard holds.
    int ReadKeyColourTable(int profile);

private:
    LightingModel& model_;
};

} // namespace qelvar
