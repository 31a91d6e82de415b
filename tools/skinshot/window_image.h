// A skinned window as the screen would show it.
#pragma once

#include "skin/base_dialog.h"

#include <QImage>

namespace skinshot {

// The window with its controls; outside its outline transparent.
QImage WindowImage(qelvar::CBaseDialog& dialog);

} // namespace skinshot
