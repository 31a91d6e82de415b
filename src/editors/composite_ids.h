// The control ids of the combined assignment dialog (Qelvar_DlgComposite). Where each control
// lies and which pictures it draws from is named once in the dialog's layout table
// (skin/skin_layout_keys.h, CompositeLayout()).
#pragma once

namespace qelvar {

enum CompositeControl : int {
    // Frame
    IDC_COMPOSITE_OK = 1,
    IDC_COMPOSITE_CANCEL = 2,
    IDC_COMPOSITE_APPLY = 1015,
    IDC_PAGE_KEY = 1028,
    IDC_PAGE_MACRO = 1029,
    IDC_PAGE_MEDIA = 1030,
    IDC_PAGE_FUNCTION = 1031,
    IDC_CLEAR = 1032,
    IDC_PAGE_PANEL = 1033,
    IDC_TITLE_PICTURE = 1131,
    IDC_KEY_PICKER = 1132,
    IDC_TITLE = 1199,
    // Single-key page
    IDC_SINGLE_HINT = 1201,
    IDC_KEY_FIELD = 1127,
    IDC_CHOICE_KEYBOARD = 1185,
    IDC_CHOICE_KEYBOARD_LABEL = 1134,
    IDC_CHOICE_MOUSE = 1186,
    IDC_CHOICE_MOUSE_LABEL = 1135,
    IDC_MOUSE_LIST = 1187,
    // Multimedia and function-key pages
    IDC_MEDIA_HINT = 1202,
    IDC_MEDIA_LIST = 1128,
    IDC_FUNCTION_HINT = 1203,
    IDC_FUNCTION_LIST = 1129,
    // Macro page
    IDC_MACRO_ADD = 1017,
    IDC_MACRO_DELETE = 1018,
    IDC_ACTION_LIST = 1019,
    IDC_RECORD = 1020,
    IDC_ACTION_DELETE = 1021,
    IDC_ACTION_CLEAR = 1022,
    IDC_ACTION_TOP = 1023,
    IDC_ACTION_UP = 1024,
    IDC_ACTION_DOWN = 1025,
    IDC_ACTION_BOTTOM = 1026,
    IDC_RECORD_DELAYS = 1027,
    IDC_CYCLES = 1125,
    IDC_MACRO_NAMES = 1126,
    IDC_CYCLES_LABEL = 1130,
    IDC_RECORD_DELAYS_LABEL = 1133,
    IDC_MACRO_NAMES_LABEL = 1200,
    IDC_MACRO_CAPACITY = 1204,
};

} // namespace qelvar
