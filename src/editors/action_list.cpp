/*
 * Edits a vector of macro actions in place and reports the changes to one listener. An edit first
 * checks its row or the selection, then changes rows_ and calls Notify, so a refused edit reports
 * nothing. Recording an action usually sends two reports, because the pause before an action is
 * kept on the row above it. Select changes the selection silently.
 */
#include "editors/action_list.h"

#include "model/key_conversions.h"

#include <algorithm>

namespace qelvar {
namespace {

constexpr uint32_t kPauseStepMs = 10;

} // namespace

// Reading stops at the first character that is not a digit, so "127a5" is read as 127 and gives
// 120; a text that does not start with a digit gives 0.
TypedPause ParsePause(const std::string& text) {
    TypedPause pause;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + uint64_t(c - '0');
        // Testing after each digit keeps value small, so a text of whatever length cannot overflow
        // it.
        if (value > MACRO_MAX_DELAY_MS) {
            pause.capped = true;
            break; // any further digit only makes it larger
        }
    }
    if (pause.capped)
        value = MACRO_MAX_DELAY_MS;
    pause.ms = uint32_t(value) / kPauseStepMs * kPauseStepMs;
    return pause;
}

void ActionList::Notify(ActionListChange::Kind kind, int row, int to) {
    if (listener_)
        listener_({kind, row, to});
}

void ActionList::Load(const std::vector<MacroAction>& actions) {
    const size_t count = std::min(actions.size(), MACRO_MAX_ACTIONS);
    rows_.assign(actions.begin(), actions.begin() + std::ptrdiff_t(count));
    for (MacroAction& row : rows_)
        if (row.state != kActionRelease)
            row.state = kActionPress;
    selected_ = -1;
    Notify(ActionListChange::Kind::Reset);
}

void ActionList::Select(int row) {
    selected_ = ValidRow(row) ? row : -1;
}

int ActionList::AddRecorded(uint16_t keyCode, uint16_t state, uint32_t pause) {
    if (Full())
        return -1;
    MacroAction action{0, keyCode, state == kActionRelease ? kActionRelease : kActionPress};
    // With row 2 of five selected the new row becomes row 3; with no selection it becomes row 5,
    // the end.
    const int position = selected_ >= 0 ? selected_ + 1 : int(rows_.size());
    if (position > 0) {
        // The pause belongs after the event before this one; what that row had follows the
        // new one.
        MacroAction& before = rows_[size_t(position - 1)];
        // If A holds 30 and is selected, recording C with a pause of 20 leaves A with 20 and C
        // with 30, so the time up to the row after C is kept.
        action.delay = before.delay;
        before.delay = pause;
        Notify(ActionListChange::Kind::Changed, position - 1);
    }
    rows_.insert(rows_.begin() + position, action);
    selected_ = position;
    Notify(ActionListChange::Kind::Inserted, position);
    return position;
}

void ActionList::TakeBackRecorded(int row) {
    if (!ValidRow(row))
        return;
    if (row > 0) {
        // Exact reverse of AddRecorded: the pause handed on to this row must be copied back before
        // the row is erased. For row 0 there is nothing to hand back, and the selection becomes
        // -1.
        rows_[size_t(row - 1)].delay = rows_[size_t(row)].delay;
        Notify(ActionListChange::Kind::Changed, row - 1);
    }
    rows_.erase(rows_.begin() + row);
    selected_ = row - 1;
    Notify(ActionListChange::Kind::Removed, row);
}

bool ActionList::DeleteSelected() {
    if (!ValidRow(selected_))
        return false;
    const int row = selected_;
    rows_.erase(rows_.begin() + row);
    // Deleting the last of five rows selects row 3; deleting row 1 keeps index 1, where the next
    // row now stands.
    selected_ = rows_.empty() ? -1 : std::min(row, int(rows_.size()) - 1);
    Notify(ActionListChange::Kind::Removed, row);
    return true;
}

bool ActionList::Clear() {
    if (rows_.empty())
        return false;
    rows_.clear();
    selected_ = -1;
    Notify(ActionListChange::Kind::Reset);
    return true;
}

bool ActionList::MoveSelected(RowMove move) {
    if (!ValidRow(selected_))
        return false;
    const int from = selected_;
    const int last = int(rows_.size()) - 1;
    int to = from;
    switch (move) {
    case RowMove::Top:
        to = 0;
        break;
    case RowMove::Up:
        to = std::max(from - 1, 0);
        break;
    case RowMove::Down:
        to = std::min(from + 1, last);
        break;
    case RowMove::Bottom:
        to = last;
        break;
    }
    if (to == from)
        return false;
    const MacroAction moving = rows_[size_t(from)];
    rows_.erase(rows_.begin() + from);
    // The target counts as the index after the removal, so it needs no correction: row 1 of four
    // moved to the bottom is inserted at 3, the end of the three rows left.
    rows_.insert(rows_.begin() + to, moving);
    selected_ = to;
    Notify(ActionListChange::Kind::Moved, from, to);
    return true;
}

bool ActionList::SetPause(int row, uint32_t ms) {
    if (!ValidRow(row))
        return false;
    rows_[size_t(row)].delay = std::min(ms, MACRO_MAX_DELAY_MS);
    Notify(ActionListChange::Kind::Changed, row);
    return true;
}

bool ActionList::SetKey(int row, uint16_t assignableIndex) {
    const KeyCode key = KeyCodeFromAssignable(assignableIndex);
    if (!ValidRow(row) || key == kNoKey || rows_[size_t(row)].keyCode == key)
        return false;
    rows_[size_t(row)].keyCode = key;
    Notify(ActionListChange::Kind::Changed, row);
    return true;
}

bool ActionList::SetState(int row, uint16_t state) {
    if (!ValidRow(row) || state > kActionRelease || rows_[size_t(row)].state == state)
        return false;
    rows_[size_t(row)].state = state;
    Notify(ActionListChange::Kind::Changed, row);
    return true;
}

} // namespace qelvar
