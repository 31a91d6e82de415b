// The pictures of the skin folder that the windows load by name (file names in the folder).
// The background and mask of each window are named by its layout file instead.
#pragma once

#include <string>
#include <vector>

namespace qelvar {

// Main window: the normal, hover, pressed and disabled pictures, the two selection pictures
// and the arrow picture, all of the window's size.
inline constexpr const char* kMainNormalPicture = "main_normal.jpg";
inline constexpr const char* kMainOverPicture = "main_over.jpg";
inline constexpr const char* kMainDownPicture = "main_down.jpg";
inline constexpr const char* kMainDisablePicture = "main_disable.jpg";
inline constexpr const char* kMainColour0Picture = "main_color0.jpg";
inline constexpr const char* kMainColour1Picture = "main_color1.jpg";
inline constexpr const char* kArrowPicture = "Arrow.jpg";
std::vector<std::string> MainWindowPictures();

// Lighting panel: switch, direction, preset-colour, multicolour and tool pictures.
std::vector<std::string> LightingPictures();
// Slider level n (0..25), progress picture n (1..10), colour preset n (1..8).
std::string LevelPicture(int n);
std::string ProgressPicture(int n);
std::string ColourPresetPicture(int n);
inline constexpr int kLevelPictureCount = 26;
inline constexpr int kProgressPictureCount = 10;
inline constexpr int kColourPresetCount = 8;
// Every picture of the lighting panel, the numbered ones included.
std::vector<std::string> AllLightingPictures();

// Combined assignment dialog: the image sets of its pages.
std::vector<std::string> CompositePictures();
// Profile manager and update dialog.
std::vector<std::string> ProfilePictures();
std::vector<std::string> UpdatePictures();

// The seed of the user lighting-mode files.
inline constexpr const char* kUserModeTemplate = "UserDengColor_3.userd";

// Everything above.
std::vector<std::string> AllSkinPictures();

// Beside each picture the skin holds the same picture drawn at twice its size, for screens
// with more than one device pixel per pixel: "main_normal.jpg" has "main_normal@2x.jpg".
std::string DoubleDensityName(const std::string& file);

} // namespace qelvar
