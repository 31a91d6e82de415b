// Choosing a file to open or a name to save under, for the dialogs. Behind an interface so
// that tests can script the choices a user would make in the file dialog.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace qelvar {

inline constexpr const char* kProfileFileSuffix = "fwc";

enum class FileChooserMode {
    kOpen, // an existing file
    kSave, // a name to write to; choosing an existing file asks before it is replaced
};

struct FileChoiceRequest {
    FileChooserMode mode = FileChooserMode::kOpen;
    std::string folder;        // where the chooser starts
    std::string name;          // the name it offers (may be empty)
    std::string filter;        // "Description (*.ext);;..."; empty for every file
    std::string defaultSuffix; // added to a typed name without an extension
    std::string title;         // the chooser's title; empty for the desktop's own
};

// A choice of a profile file, starting in the user data folder (made first when missing),
// with the filters "Profile files (*.fwc)" and "All files (*)".
FileChoiceRequest ProfileFileChoice(FileChooserMode mode, const std::string& name = {});

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file's path, or nothing when the user cancelled.
    virtual std::optional<std::string> Choose(QWidget* parent,
                                              const FileChoiceRequest& request) = 0;
};

// The desktop's file dialog, in the desktop's style over its owner (standard_dialogs.h).
class QtFileChooser final : public FileChooser {
public:
    std::optional<std::string> Choose(QWidget* parent, const FileChoiceRequest& request) override;
};

} // namespace qelvar
