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
    "LIGHT_USERMODE_SAVE_PROMPT", "MAIN_STATE_CONNECTED", "MAIN_STATE_CONNECTED_TIP",
    "MAIN_STATE_NONE", "MAIN_STATE_NONE_TIP", "MAIN_STATE_DENIED", "MAIN_NEEDS_KEYBOARD",
    "MAIN_APPLY_DONE", "MAIN_APPLY_FAILED", "MAIN_RESTORE_DONE", "MAIN_PROFILE_NOT_SWITCHED",
    "MAIN_IMPORT_CONFIRM", "MAIN_IMPORT_DONE", "MAIN_IMPORT_NOT_WRITTEN", "MAIN_EXPORT_DONE",
    "MAIN_PAGE_MISSING", "MAIN_OPEN_FAILED", "PROFILE_1", "PROFILE_2", "PROFILE_3", "PROFILE_MACRO",
    "PROFILE_DEFAULT", "PROFILE_OK", "PROFILE_CANCLE", "PROFILE_APPLY",
    // Accessible names and descriptions of the main window's controls
    "ACC_LINK", "ACC_LINK_DESC", "ACC_PROFILE_DESC", "ACC_PROFILE_LIST", "ACC_PROFILE_LIST_DESC",
    "ACC_MENU_DESC", "ACC_HELP_DESC", "ACC_MINIMIZE_DESC", "ACC_CLOSE_DESC", "ACC_MACRO_DESC",
    "ACC_DEFAULT_DESC", "ACC_SITE", "ACC_SOCIAL1", "ACC_SOCIAL2", "ACC_WEB_DESC", "ACC_APPLY_DESC",
    "ACC_OK_DESC", "ACC_CANCEL_DESC", "ACC_LIGHT_VIEW_DESC", "ACC_MODE_LIST", "ACC_MODE_LIST_DESC",
    "ACC_SLIDER_DESC", "ACC_DIRECTION_A", "ACC_DIRECTION_B", "ACC_DIRECTION_DESC",
    "ACC_COLOUR_DESC", "ACC_MULTI_DESC", "ACC_PRESET_RED", "ACC_PRESET_YELLOW", "ACC_PRESET_GREEN",
    "ACC_PRESET_BLUE", "ACC_PRESET_DESC", "ACC_USER_MODES", "ACC_USER_MODES_DESC",
    "ACC_PAINT_COLOUR_DESC", "ACC_BASE_COLOUR_DESC", "ACC_TOOL_PAINT", "ACC_TOOL_BASE",
    "ACC_TOOL_DESC", "ACC_RED", "ACC_GREEN", "ACC_BLUE", "ACC_RGB_DESC", "ACC_COLOUR_PRESET",
    "ACC_COLOUR_PRESET_DESC", "ACC_REPORT1", "ACC_REPORT2", "ACC_REPORT3", "ACC_REPORT4",
    "ACC_REPORT_DESC", "ACC_FN", "ACC_FN_DESC",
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
    "MACRO_STORE_FAILED", "KEY_PROMPT_SET", "KEY_PROMPT_DISABLED", "KEY_PROMPT_SINGLE",
    "KEY_PROMPT_MOUSE", "KEY_PROMPT_MACRO", "KEY_PROMPT_MACRO_MISSING", "KEY_PROMPT_STOP_MACRO",
    "KEY_PROMPT_PROGRAM", "KEY_PROMPT_TEXT", "KEY_PROMPT_MEDIA", "KEY_PROMPT_FUNCTION",
    "KEY_PROMPT_OTHER", "FLIP_EDIT", "FLIP_LOCK", "FLIP_EDIT_TIP", "FLIP_LOCK_TIP",
    "FLIP_KEY_LOCKED",
    // Configuration transfer
    "EXTRA_MACRO_TOO_LONG", "EXTRA_PROFILE_SPACE_TIGHT", "BACKUP_READ_FAILED",
    "BACKUP_FAILED_PROMPT", "VERIFY_FAILED", "VERIFY_PART_MACROS", "VERIFY_PART_KEY_MAP",
    "VERIFY_NOT_READ", "VERIFY_DIFFERS_AT", "VERIFY_CHUNK", "VERIFY_RESTORE_PROMPT",
    "VERIFY_BACKUP_WRITTEN", "CHANGES_NONE", "CHANGES_ONE_KEY", "CHANGES_KEYS", "CHANGES_ONE_MACRO",
    "CHANGES_MACROS", "IMPORT_KEYS_NOT_HELD", "CHANGES_PROFILE", "CHANGES_MACROS_TITLE",
    "CHANGES_MACRO_ADDED", "CHANGES_MACRO_CHANGED", "CHANGES_MACRO_REMOVED", "CHANGES_AREA",
    "CHANGES_AREA_TOO_LARGE", "CHANGES_AREA_NO_NAMES", "CHANGES_TITLE", "CHANGES_NOT_READ",
    "APPLY_TIP", "RESTORE_TITLE", "RESTORE_COLUMN_TIME", "RESTORE_COLUMN_SIZE",
    "RESTORE_COLUMN_TRIGGER", "RESTORE_BUTTON", "RESTORE_NONE", "RESTORE_DROPS_CHANGES",
    "RESTORE_DONE", "MENU_RESTORE_BACKUP", "MENU_SHOW_CHANGES", "MENU_VERIFY_WRITES",
    "BACKUP_MADE_BEFORE_APPLY", "BACKUP_MADE_BEFORE_IMPORT", "BACKUP_MADE_BEFORE_RESTORE",
    "BACKUP_MADE_BEFORE_DEFAULTS", "BACKUP_MADE_BEFORE_PROFILE_MANAGER",
    "BACKUP_MADE_BEFORE_FIRMWARE_UPDATE", "BACKUP_MADE_BEFORE_REMAP", "BACKUP_MADE_BEFORE_WINDOW",
    // Profiles
    "PROFILE_NEW", "PROFILE_FORMAT_ERROR", "PROFILE_SELECT_PROMPT", "PROFILE_SEELCT_PROMPT2",
    "PROFILE_TIP", "DEFAULT_PROFILE_NAME", "PROFILE_ON_KEYBOARD", "PROFILE_ON_KEYBOARD_TIP",
    "PROFILE_NONE_TIP",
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

// Texts of section "TEXT" used as a format with one number, and with one text (a path or a
// name).
inline constexpr const char* kNumberFormatTextKeys[] = {
    "UNKNOWN_KEY",         "MACRO_ERR_MAX",     "MACRO_ACTION_ERR_DELAY_MAX",
    "VERIFY_PART_KEY_MAP", "VERIFY_DIFFERS_AT", "VERIFY_CHUNK",
    "CHANGES_KEYS",        "CHANGES_MACROS",    "MAIN_STATE_CONNECTED",
    "ACC_COLOUR_PRESET"};
// Each key here is also in kTextKeys, and none is in kNumberFormatTextKeys: a key belongs to one
// format list at most, by the kind of argument its text takes. The text overload of FormatText
// fills a format with exactly one %s, so "Saved to %s" with "/tmp/a" gives "Saved to /tmp/a". A
// text with %d or with two %s comes back unchanged, and one with no conversion is shown without
// the argument. When a text gains or loses its %s, its key has to be added or removed here too.
inline constexpr const char* kPathFormatTextKeys[] = {"PROFILE_FORMAT_ERROR",
                                                      "MAIN_ACCESS_DENIED_PROMPT",
                                                      "MAIN_PROMPT_EXPORT",
                                                      "COMPOSITE_SKIN_MISSING",
                                                      "UPDATE_NOT_EXECUTABLE",
                                                      "UPDATE_START_FAILED",
                                                      "UPDATE_BACKUP_DONE",
                                                      "UPDATE_BACKUP_FAILED",
                                                      "UPDATE_AUTO_BACKUP_NOTE",
                                                      "UPDATE_AUTO_BACKUP_DONE",
                                                      "LIGHT_USERMODE_SAVE_PROMPT",
                                                      "MAIN_AUTOSTART_ERROR",
                                                      "BACKUP_FAILED_PROMPT",
                                                      "VERIFY_FAILED",
                                                      "VERIFY_RESTORE_PROMPT",
                                                      "VERIFY_BACKUP_WRITTEN",
                                                      "IMPORT_KEYS_NOT_HELD",
                                                      "CHANGES_MACRO_ADDED",
                                                      "CHANGES_MACRO_CHANGED",
                                                      "CHANGES_MACRO_REMOVED",
                                                      "CHANGES_AREA",
                                                      "APPLY_TIP",
                                                      "RESTORE_DONE",
                                                      "MAIN_IMPORT_CONFIRM",
                                                      "MAIN_EXPORT_DONE",
                                                      "MAIN_PAGE_MISSING",
                                                      "MAIN_OPEN_FAILED",
                                                      "PROFILE_ON_KEYBOARD",
                                                      "PROFILE_ON_KEYBOARD_TIP",
                                                      "KEY_PROMPT_SINGLE",
                                                      "KEY_PROMPT_MOUSE",
                                                      "KEY_PROMPT_MACRO",
                                                      "KEY_PROMPT_MEDIA",
                                                      "KEY_PROMPT_FUNCTION"};

} // namespace qelvar
