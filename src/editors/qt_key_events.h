// Qt's key events as the key capture reads them.
#pragma once

#include "editors/key_capture.h"

#include <Qt>

class QKeyEvent;

namespace qelvar {

// The event's scan code, transition and repetition, with the key its key symbol names for
// events without a scan code.
KeyEventData KeyEventDataOf(const QKeyEvent& event);

// The KeyCode of a Qt key symbol (with the keypad modifier for the number pad's keys); 0 for
// symbols without one. Left and right modifiers cannot be told apart this way: the left one
// is taken.
KeyCode KeyCodeFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace qelvar
