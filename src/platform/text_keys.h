// The one list of the language-file keys the program asks for, by section. Every key added to
// the program's texts belongs here; a test checks that the English language file has them all.
// The names of the keys themselves come from the key identity tables (their language keys).
#pragma once

namespace qelvar {

// Section "TEXT", apart from the key names of the key identity tables.
inline constexpr const char* kTextKeys[] = {
    // Key and function names
    "UNKNOWN_KEY", "FUNC_KEY_DESC1", "FUNC_KEY_DESC2", "FUNC_KEY_DESC3", "FUNC_KEY_DESC4",
    "FUNC_KEY_DESC5", "FUNC_KEY_DESC6", "FUNC_KEY_DESC7", "FUNC_KEY_DESC8", "FUNC_KEY_DESC9",
    "FUNC_KEY_DESC10", "FUNC_KEY_DESC11", "IDS_KEYBOARD_MOU_LEFT", "IDS_KEYBOARD_MOU_RIGHT",
    "IDS_KEYBOARD_MOU_MIDDLE", "IDS_KEYBOARD_ROLL_UP", "IDS_KEYBOARD_ROLL_DOWN",
    // Main window
    "MAIN_CAPTION", "MAIN_HELP_PROMPT", "MAIN_MINIMIZE_PROMPT", "MAIN_MENU_PROMPT",
    "MAIN_CLOSE_PROMPT", "MAIN_NO_DEVICE_PROMPT", "MAIN_SWITCH_COLOR_TEXT", "MAIN_PROMPT_INPORT",
    "MAIN_PROMPT_DEFAULT", "MAIN_DEFAULT_MATRIX_PROMPT", "MAIN_NO_TRAY_PROMPT",
    "MAIN_ACCESS_DENIED_PROMPT", "MAIN_PROMPT_EXPORT", "LIGHT_WRITE_FAILED_PROMPT",
    "LIGHT_USERMODE_SAVE_PROMPT", "PROFILE_1", "PROFILE_2", "PROFILE_3", "PROFILE_MACRO",
    "PROFILE_DEFAULT", "PROFILE_OK", "PROFILE_CANCLE", "PROFILE_APPLY",
    // Notification-area icon, menus, about box
    "KEYBOARD_TRAY_DESC", "IDS_TrayTip_Keyboard", "MENU_11", "MENU_22", "MENU_33", "MENU_1",
    "MENU_2", "MENU_3", "MENU_4", "LANG_ABOUT_TITLE", "GUANYU_JIESHAO", "GUANYU_BANQUAN",
    "LANG_ABOUT_OK",
    // Start at log-in, file choosers
    "MENU_AUTOSTART", "MAIN_AUTOSTART_ERROR", "FILE_TYPE_PROFILE", "FILE_TYPE_ALL",
    // Combined assignment dialog and macro editor
    "SINGLE_KEY", "MULTI_MEDIA", "FUNCTION_KEY", "MACRO_SETTING", "SINGLE_STATIC",
    "MACRO_NAME_SETTING", "KEY_SETTING_TISHI", "MEDIA_EDIT_TISHI", "FUNCTION_TISHI",
    "MACRO_EDIT_TISHI", "MACRO_CYCLES", "RECORD_DELAY", "IDS_MACRO_KB_KEY", "IDS_MACRO_MOU_KEY",
    "A_TOP", "A_UP", "A_DOWN", "A_BOTTOM", "A_DELETE", "A_CLEAR", "A_RECORD", "MACRO_OK",
    "MACRO_CANCLE", "MACRO_KEYS_TISHI", "MACRO_ACTION_TISHI", "MACRO_DELAY_MS",
    "COMPOSITE_PROMPT_OSK", "COMPOSITE_SKIN_MISSING", "SINGLE_STATIC_NO_GRAB", "KEY_PICKER_SEARCH",
    "MACRO_ERR_MAX", "MACRO_NEW_PREFIX", "MACRO_ACTION_ERR_DELAY_MAX", "MACRO_ACTION_ERR_MODIFY",
    "MACRO_ACTION_RECORD", "MACRO_ACTION_STOP_RECORD", "MACRO_ACTION_CLEAR_CONFIRM",
    "MACRO_ACTION_RECORD_DELAY", "MACRO_DELETE_CONFIRM_OF_KEYS", "MACRO_AREA_USED",
    "MACRO_AREA_NEEDED", "MACRO_AREA_CAPACITY", "MACRO_AREA_NO_NAMES", "MACRO_AREA_FULL",
    "MACRO_STORE_FAILED", "KEY_PROMPT_SET", "KEY_PROMPT_SINGLE", "KEY_PROMPT_MACRO",
    "KEY_PROMPT_MEDIA", "KEY_PROMPT_FUNCTION",
    // Configuration transfer
    "EXTRA_MACRO_TOO_LONG", "EXTRA_PROFILE_SPACE_TIGHT",
    // Profiles
    "PROFILE_NEW", "PROFILE_FORMAT_ERROR", "PROFILE_SELECT_PROMPT", "PROFILE_SEELCT_PROMPT2",
    "PROFILE_TIP", "DEFAULT_PROFILE_NAME",
    // Profile manager
    "PROFILE_MANAGER_CAPTION", "PROFILE_COLUMN_ACTIVE", "PROFILE_COLUMN_NAME",
    "PROFILE_COLUMN_PATH",
    // Firmware update
    "UPDATE_CAPTION", "UPDATE_NO_PROGRAM", "UPDATE_SELECT_FILE", "UPDATE_NOT_EXECUTABLE",
    "UPDATE_BOOT_FAILED", "UPDATE_START_FAILED", "UPDATE_BACKUP_DONE", "UPDATE_BACKUP_FAILED",
    "UPDATE_AUTO_BACKUP_NOTE", "UPDATE_AUTO_BACKUP_DONE", "UPDATE_AUTO_BACKUP_FAILED"};

// Section "LIGHT": the labels of the lighting panel.
inline constexpr const char* kLightKeys[] = {"Usb",   "Deng",   "Light", "FX",  "Speed",
                                             "Color", "JColor", "DC",    "Tool"};

// Section "MODE": the names of the lighting effects, by effect number.
inline constexpr const char* kModeKeys[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",
                                            "8",  "9",  "10", "11", "12", "13", "14",
                                            "15", "16", "17", "18", "20"};

// Texts of section "TEXT" used as a format with one number, and with one text (a path).
inline constexpr const char* kNumberFormatTextKeys[] = {"UNKNOWN_KEY", "MACRO_ERR_MAX",
                                                        "MACRO_ACTION_ERR_DELAY_MAX"};
inline constexpr const char* kPathFormatTextKeys[] = {
    "PROFILE_FORMAT_ERROR",    "MAIN_ACCESS_DENIED_PROMPT",  "MAIN_PROMPT_EXPORT",
    "COMPOSITE_SKIN_MISSING",  "UPDATE_NOT_EXECUTABLE",      "UPDATE_START_FAILED",
    "UPDATE_BACKUP_DONE",      "UPDATE_BACKUP_FAILED",       "UPDATE_AUTO_BACKUP_NOTE",
    "UPDATE_AUTO_BACKUP_DONE", "LIGHT_USERMODE_SAVE_PROMPT", "MAIN_AUTOSTART_ERROR"};

} // namespace qelvar
