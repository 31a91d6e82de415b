// The lighting panel's pictures (switches, direction and tool buttons, preset colours, slider
// levels, progress frames) and their sizes, which the main window's layout uses for the
// controls that show them.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

namespace skingen {

inline const QSize kSwitchPictureSize{48, 24};    // dengup/dengdown, sjsup/sjsdown
inline const QSize kChoicePictureSize{30, 30};    // direction and tool pictures
inline const QSize kPresetColourSize{26, 26};     // hong, huang, lv, lan
inline const QSize kSliderPictureSize{180, 22};   // 0.bmp .. 25.bmp
inline const QSize kProgressPictureSize{140, 14}; // jdt1 .. jdt10
inline const QSize kColourPresetSize{22, 22};     // Color1 .. Color8

// The colours of the eight presets (R, G, B).
QColor ColourPreset(int n); // n = 1..8

// Writes every lighting picture into `folder`. `panel` is the colour they stand on, and
// `progressBackground` the colour behind the progress pictures.
bool WriteLightingPictures(const QString& folder, const QColor& panel,
                           const QColor& progressBackground, QStringList& errors);

} // namespace skingen
