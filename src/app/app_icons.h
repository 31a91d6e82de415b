// The program's icons by their resource number: 128 no keyboard, 141 keyboard present, 142
// signalled. They lie in the "icons" folder beside the executable.
#pragma once

#include <QIcon>

namespace qelvar {

QIcon AppIcon(int resourceId);

} // namespace qelvar
