// Every file and folder the program uses: the program path table, composed once from the
// folder of the running executable (skins, language files, help, the firmware package folder
// and the seed lighting file lie beside it), and the per-user data folder with the files in it.
// Paths use '/' and folders end without one unless stated.
#pragma once

#include <string>

namespace qelvar {

struct ProgramPaths {
    std::string programFolder;          // the executable's folder, ending in '/'
    std::string helpFolder;             // programFolder + "Help/"
    std::string skinFolder;             // programFolder + "Skins/": folder of every skin file
    std::string mainSkinFile;           // skinFolder + "Main.ini"
    std::string profileSkinFile;        // skinFolder + "Profile.ini"
    std::string updateSkinFile;         // skinFolder + "UpdateDlg.ini"
    std::string compositeSkinFile;      // skinFolder + "Composite.ini"
    std::string userModeTemplatePrefix; // skinFolder + "UserDengColor_"
    std::string userModeTemplate;       // userModeTemplatePrefix + "3.userd": the seed file
    std::string packageFolder;          // programFolder + "Package"
    std::string companionProgram;       // programFolder + "KbDaemon"
};

// Composes the table from the running executable (/proc/self/exe). False when its path cannot
// be read; the table then uses the current folder.
bool InitPaths();
// Composes the table for a given program folder (tests, or a program run from elsewhere).
void InitPathsForProgramFolder(const std::string& folder);

// The table; composed by InitPaths on first use when nobody did it before.
ProgramPaths GetProgramPaths();
std::string ProgramFolder();

// The user's data folder: DataHome() + "/" + the product title. It holds the working profile
// file, the three user lighting files and "wskb.ini".
std::string UserDataFolder();
// Puts the user data folder elsewhere for the rest of the run (a run against the virtual
// keyboard keeps its files apart from the real keyboard's); empty restores the default.
void SetUserDataFolder(const std::string& folder);
// Creates the user data folder (with its parents) when it does not exist, and copies the seed
// lighting file byte for byte to UserDengColor_0/1/2.userd in it; a seed that cannot be read
// gives three empty files. A folder that exists is left as it is, even when files are missing.
// False when the folder neither exists nor can be created.
bool EnsureUserDataFolder();

// UserDataFolder() + "/$Profile0": the mirror of the in-memory profile image.
std::string WorkingProfileFile();
// UserDataFolder() + "/wskb.ini": the per-user settings file.
std::string SettingsFile();
// UserDataFolder() + "/UserDengColor_": prefix of the user lighting files.
std::string UserModeFilePrefix();
// UserModeFilePrefix() + profile + ".userd": the path of the profile's user lighting modes.
std::string UserModeFilePath(int profile);

} // namespace qelvar
