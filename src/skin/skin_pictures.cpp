/*
 * Lists the picture files that each window loads by name, and forms the numbered and
 * double-density names. AllSkinPictures joins the lists of the windows, so a picture left out of
 * its window's list is missing from the full set too. The functions keep no state and never look
 * at the disk.
 */
#include "skin/skin_pictures.h"

namespace qelvar {

std::string DoubleDensityName(const std::string& file) {
    // The mark goes before the extension of the file name, not before a dot of a folder.
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file + "@2x";
    return file.substr(0, dot) + "@2x" + file.substr(dot);
}

std::vector<std::string> MainWindowPictures() {
    return {kMainNormalPicture,  kMainOverPicture,    kMainDownPicture, kMainDisablePicture,
            kMainColour0Picture, kMainColour1Picture, kArrowPicture};
}

std::vector<std::string> LightingPictures() {
    return {"dengup.bmp",    "dengdown.bmp",   "leftup.bmp",   "leftdown.bmp",   "rightup.bmp",
            "rightdown.bmp", "upup.bmp",       "updown.bmp",   "downup.bmp",     "downdown.bmp",
            "julong.bmp",    "julongdown.bmp", "kuosan.bmp",   "kuosandown.bmp", "hong.bmp",
            "hongok.bmp",    "huang.bmp",      "huangok.bmp",  "lv.bmp",         "lvok.bmp",
            "lan.bmp",       "lanok.bmp",      "sjsup.bmp",    "sjsdown.bmp",    "user1up.bmp",
            "user1down.bmp", "user2up.bmp",    "user2down.bmp"};
}

// The number is neither padded nor checked, so level 7 gives "7.bmp"; callers keep n within 0..25.
std::string LevelPicture(int n) {
    return std::to_string(n) + ".bmp";
}
std::string ProgressPicture(int n) {
    return "jdt" + std::to_string(n) + ".bmp";
}
std::string ColourPresetPicture(int n) {
    return "Color" + std::to_string(n) + ".bmp";
}

std::vector<std::string> AllLightingPictures() {
    std::vector<std::string> all = LightingPictures();
    // Levels start at 0 and stop before their count, while the two loops below start at 1 and
    // include it.
    for (int n = 0; n < kLevelPictureCount; ++n)
        all.push_back(LevelPicture(n));
    for (int n = 1; n <= kProgressPictureCount; ++n)
        all.push_back(ProgressPicture(n));
    for (int n = 1; n <= kColourPresetCount; ++n)
        all.push_back(ColourPresetPicture(n));
    return all;
}

std::vector<std::string> CompositePictures() {
    return {"key_normal.jpg",   "key_over.jpg",    "key_down.jpg",        "macro_normal.jpg",
            "macro_over.jpg",   "macro_down.jpg",  "macro_disable.jpg",   "macro2_normal.jpg",
            "macro2_over.jpg",  "macro2_down.jpg", "macro2_disable.jpg",  "media_normal.jpg",
            "media_over.jpg",   "media_down.jpg",  "function_normal.jpg", "function_over.jpg",
            "function_down.jpg"};
}

std::vector<std::string> ProfilePictures() {
    return {"Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg"};
}

std::vector<std::string> UpdatePictures() {
    return {"update_normal.jpg", "update_over.jpg"};
}

// Holds the plain names only; DoubleDensityName gives the partner of each. kUserModeTemplate is
// not a picture and is not in this list.
std::vector<std::string> AllSkinPictures() {
    std::vector<std::string> all = MainWindowPictures();
    for (const auto& list :
         {AllLightingPictures(), CompositePictures(), ProfilePictures(), UpdatePictures()})
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

} // namespace qelvar
