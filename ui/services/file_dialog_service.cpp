/*
 * Provides the program's file and folder choosers through a replaceable service. FileDialogs
 * returns the installed service, or the Qt-backed one when none is set. SetFileDialogService swaps
 * the service and hands back the previous one so a caller can restore it. The Qt service builds a
 * dialog parented to the active window, fills it from the request, and returns an empty optional
 * when nothing was chosen.
 */
#include "ui/services/file_dialog_service.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace kelto::ui {

namespace {

class TQtFileDialogService : public IFileDialogService {
public:
    std::optional<std::string> OpenFile(const TOpenFileRequest& request) override {
        QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.Title),
                           QString::fromStdString(request.Folder), QString::fromStdString(request.Filters));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(request.FileName));
        // A cancel and an accept with no file selected both give nothing, so callers only need to
        // test the optional.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first().toStdString();
    }

    std::optional<std::string> SaveFile(const TSaveFileRequest& request) override {
        QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.Title),
                           QString::fromStdString(request.Folder), QString::fromStdString(request.Filters));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromStdString(request.DefaultSuffix));
        // The option is the inverse of the request's flag: PromptOverwrite true leaves Qt's
        // overwrite confirmation on.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.PromptOverwrite);
        if (!request.FileName.empty()) dialog.selectFile(QString::fromStdString(request.FileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first().toStdString();
    }

    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) override {
        const QString chosen = QFileDialog::getExistingDirectory(
            QApplication::activeWindow(), QString::fromStdString(title), QString::fromStdString(folder));
        // getExistingDirectory returns an empty string on cancel. cleanPath removes redundant
        // separators and "." or ".." segments from a chosen folder.
        if (chosen.isEmpty()) return std::nullopt;
        return QDir::cleanPath(chosen).toStdString();
    }
};

TQtFileDialogService gQtFileDialogs;
// Null means no replacement is installed, so FileDialogs falls back to gQtFileDialogs.
IFileDialogService* gFileDialogs = nullptr;

} // namespace

IFileDialogService& FileDialogs() { return gFileDialogs ? *gFileDialogs : gQtFileDialogs; }

IFileDialogService* SetFileDialogService(IFileDialogService* service) {
    IFileDialogService* previous = gFileDialogs;
    gFileDialogs = service;
    return previous;
}

} // namespace kelto::ui
