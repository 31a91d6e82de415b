// What the combined assignment dialog needs of the window that owns it: the configuration it
// edits with its lock, the prompts, where the key buttons and the screen are, and what to do
// once an assignment is stored. The main window provides it; tests provide their own.
#pragma once

#include "model/key_tables.h"

#include <QRect>

#include <cstddef>
#include <mutex>

class QWidget;

namespace qelvar {

struct ProfileImage;
class UserPrompts;

class CompositeHost {
public:
    virtual ~CompositeHost() = default;

    // The configuration the dialog edits, and the lock that guards it.
    virtual ProfileImage& Image() = 0;
    virtual std::recursive_mutex& ConfigLock() = 0;
    virtual UserPrompts& Prompts() = 0;
    // The profile (0..2) whose key table the dialog edits.
    virtual int ActiveProfile() const = 0;
    // Whether the G keys show their second label set (their second set of key-table slots).
    virtual bool SecondLabelSet() const = 0;
    // The key button's rectangle in screen coordinates (empty when there is none), and the
    // area of the screen the owning window is on that the dialog must stay within.
    virtual QRect KeyButtonRect(int buttonId) const = 0;
    virtual QRect ScreenArea() const = 0;
    // An assignment was stored: the key buttons show the assignments again, and the changes
    // wait for the main window's Apply.
    virtual void AssignmentsStored() = 0;
    virtual void ShowHelp() = 0;
    // The bytes the keyboard's macro area holds (0 before a keyboard has said).
    virtual size_t MacroCapacity() const = 0;
    // A macro about to be deleted is played by keys: the next write to the keyboard must
    // cover the key maps of all three profiles.
    virtual void MacroReferencesFound() = 0;
    // The key list of the key-list button; the key chosen, or 0. Runs the key picker.
    virtual KeyCode PickKey(QWidget* parent);
};

} // namespace qelvar
