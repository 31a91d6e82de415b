// What the main window hands the dialogs it owns: the configuration image with its lock, and
// the seams for what a test cannot click (file choosers, starting programs, the help page).
// Messages and questions go through the installed user prompts (platform/user_prompts.h), as
// they do for the core. The dialogs keep a reference to the main window's object, so a seam
// replaced there (by a test) serves every later use.
#pragma once

#include "editors/file_chooser.h"
#include "platform/program_starter.h"
#include "profiles/profile_image.h"

#include <functional>
#include <mutex>

namespace qelvar {

struct DialogServices {
    ProfileImage* image = nullptr;
    std::recursive_mutex* configurationLock = nullptr;
    FileChooser* files = nullptr;
    ProgramStarter* programs = nullptr;
    std::function<void()> showHelp;
};

} // namespace qelvar
