/*
 * Supplies the default key choice, the key picker, which hosts may override.
 */
#include "editors/composite_host.h"

#include "editors/key_picker.h"

namespace qelvar {

KeyCode CompositeHost::PickKey(QWidget* parent) {
    return RunKeyPicker(parent);
}

} // namespace qelvar
