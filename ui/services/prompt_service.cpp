/*
 * Supplies the Qt forms of the one-line text prompt and of opening a path with the desktop's
 * program, and lets another object replace either. Each accessor returns the installed service
 * when one is set, else the built-in Qt one. Each setter returns the one it displaced, so the
 * caller can put it back later.
 */
#include "ui/services/prompt_service.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QUrl>

namespace kelto::ui {

namespace {

class TQtPromptService : public IPromptService {
public:
    std::optional<std::string> AskText(const std::string& title, const std::string& label,
                                       const std::string& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(title),
                                                   QString::fromStdString(label), QLineEdit::Normal,
                                                   QString::fromStdString(initial), &ok);
        // A cancelled or closed dialog leaves ok false, and its text is not used then.
        if (!ok) return std::nullopt;
        return text.toStdString();
    }
};

class TQtDesktopService : public IDesktopService {
public:
    bool OpenPath(const std::string& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
};

TQtPromptService gQtPrompts;
IPromptService* gPrompts = nullptr;
TQtDesktopService gQtDesktop;
IDesktopService* gDesktop = nullptr;

} // namespace

IPromptService& Prompts() { return gPrompts ? *gPrompts : gQtPrompts; }

// Passing nullptr brings back the Qt prompt; the returned pointer is whatever was installed
// before, possibly nullptr.
IPromptService* SetPromptService(IPromptService* service) {
    IPromptService* previous = gPrompts;
    gPrompts = service;
    return previous;
}

IDesktopService& Desktop() { return gDesktop ? *gDesktop : gQtDesktop; }

IDesktopService* SetDesktopService(IDesktopService* service) {
    IDesktopService* previous = gDesktop;
    gDesktop = service;
    return previous;
}

} // namespace kelto::ui
