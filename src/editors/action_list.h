// The rows of the macro being edited (the action list of the macro page), without widgets:
// one row per action (key, press or release, and the pause after it), the selected row, and
// every change the user can make to them. A listener hears of each change so that a view can
// follow row by row instead of redrawing thousands of rows.
#pragma once

#include "model/macro_record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qelvar {

// The three columns of the list.
enum class ActionColumn { Key = 0, State = 1, Pause = 2 };
inline constexpr int kActionColumnCount = 3;

enum class RowMove { Top, Up, Down, Bottom };

struct ActionListChange {
    enum class Kind {
        Reset,    // every row may have changed
        Inserted, // a row was inserted at `row`
        Removed,  // the row at `row` was removed
        Changed,  // the row at `row` shows new values
        Moved,    // the row at `row` now stands at `to`
    };
    Kind kind = Kind::Reset;
    int row = -1;
    int to = -1;
};

// A pause typed into a pause cell: the digits read as milliseconds, at most
// MACRO_MAX_DELAY_MS (`capped` says the typed value was more), rounded down to 10 ms.
struct TypedPause {
    uint32_t ms = 0;
    bool capped = false;
};
TypedPause ParsePause(const std::string& text);

class ActionList {
public:
    using Listener = std::function<void(const ActionListChange&)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // The rows of a macro that is being shown: its actions with their own pauses (at most
    // MACRO_MAX_ACTIONS; a state other than release counts as a press), none selected.
    void Load(const std::vector<MacroAction>& actions);
    const std::vector<MacroAction>& Rows() const { return rows_; }
    size_t Size() const { return rows_.size(); }
    bool Full() const { return rows_.size() >= MACRO_MAX_ACTIONS; }

    // The selected row, -1 for none. Selecting a row outside the list selects none.
    int Selected() const { return selected_; }
    void Select(int row);

    // A recorded action, `pause` ms after the previous one: it goes after the selected row (at
    // the end when none is), becomes the selected row, and the pause goes to the row before it,
    // which hands its own pause on to the new row (the first row of a list keeps 0). Returns
    // the new row, or -1 when the list is full.
    int AddRecorded(uint16_t keyCode, uint16_t state, uint32_t pause);
    // Takes back the row AddRecorded has just added at `row`: the row before gets its pause
    // back and is selected again.
    void TakeBackRecorded(int row);

    // The selected row removed (the others keep their pauses); the row that takes its place is
    // selected. False when no row is selected.
    bool DeleteSelected();
    // Every row removed; false when there were none.
    bool Clear();
    // The selected row, with its key, state and pause, moved; it stays selected. False when
    // nothing moves.
    bool MoveSelected(RowMove move);

    // Cell edits; each returns whether the row changed.
    bool SetPause(int row, uint32_t ms);
    // The key of an entry of the list of assignable keys.
    bool SetKey(int row, uint16_t assignableIndex);
    bool SetState(int row, uint16_t state);

private:
    void Notify(ActionListChange::Kind kind, int row = -1, int to = -1);
    bool ValidRow(int row) const { return row >= 0 && size_t(row) < rows_.size(); }

    std::vector<MacroAction> rows_;
    int selected_ = -1;
    Listener listener_;
};

} // namespace qelvar
