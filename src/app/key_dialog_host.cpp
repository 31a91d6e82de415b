/*
 * Answers the assignment dialog by passing its questions on to the main window, the process-wide
 * profile image, lock and prompts, and the device state. It holds nothing but a reference to the
 * window, which must therefore outlive it, and looks up each answer at the time of the call.
 */
#include "app/key_dialog_host.h"

#include "app/main_window.h"
#include "device/device_state.h"
#include "platform/user_prompts.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_image.h"

#include <QScreen>

#include <algorithm>

namespace qelvar {

ProfileImage& KeyDialogHost::Image() {
    return TheProfileImage();
}

std::recursive_mutex& KeyDialogHost::ConfigLock() {
    return ConfigurationLock();
}

UserPrompts& KeyDialogHost::Prompts() {
    // The qualified name reaches the free function; a plain Prompts() would call this method again
    // without end.
    return qelvar::Prompts();
}

int KeyDialogHost::ActiveProfile() const {
    return window_.ProfileShown();
}

QRect KeyDialogHost::KeyButtonRect(int buttonId) const {
    const QWidget* button = window_.Controls().Widget(buttonId);
    if (!button)
        return {};
    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
}

QRect KeyDialogHost::ScreenArea() const {
    const QScreen* screen = window_.screen();
    return screen ? screen->availableGeometry() : QRect();
}

void KeyDialogHost::AssignmentsStored() {
    window_.ShowKeyAssignments();
    window_.SetChangesPending(true);
}

void KeyDialogHost::ShowHelp() {
    window_.ShowHelp();
}

size_t KeyDialogHost::MacroCapacity() const {
    // A negative capacity becomes 0 before the cast, since -1 as size_t would be a huge number.
    return size_t(std::max(0, int(Device().macroCapacity.load())));
}

void KeyDialogHost::MacroReferencesFound() {
    SetMacroReferencesFlag(true);
}

} // namespace qelvar
