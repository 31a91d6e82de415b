/*
 * Prepares and runs the file choice for profiles. ProfileFileChoice fills a request with the user
 * data folder, filter and suffix, and QtFileChooser turns a request into a modal Qt dialog. The
 * result is the chosen path, or nothing when the user gives up.
 */
#include "editors/file_chooser.h"

#include "platform/paths.h"
#include "skin/standard_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace qelvar {

FileChoiceRequest ProfileFileChoice(FileChooserMode mode, const std::string& name) {
    // Done before the folder is named in the request, because Choose falls back to the home folder
    // when the requested one does not exist.
    EnsureUserDataFolder();
    FileChoiceRequest request;
    request.mode = mode;
    request.folder = UserDataFolder();
    request.name = name;
    request.filter = ProfileFileFilter().toStdString();
    request.defaultSuffix = kProfileFileSuffix;
    return request;
}

std::optional<std::string> QtFileChooser::Choose(QWidget* parent,
                                                 const FileChoiceRequest& request) {
    const QString folder = QString::fromStdString(request.folder);
    QFileDialog dialog(nullptr, QString::fromStdString(request.title),
                       QDir(folder).exists() ? folder : QDir::homePath(),
                       QString::fromStdString(request.filter));
    AttachToOwner(dialog, parent);
    if (request.mode == FileChooserMode::kSave) {
        dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Qt appends this suffix to a typed name that has none.
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (!request.name.empty())
        dialog.selectFile(QString::fromStdString(request.name));
    // Cancelling and accepting without a file look the same to the caller: both give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace qelvar
