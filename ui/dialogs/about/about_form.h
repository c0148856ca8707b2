#pragma once
// The Help menu's dialogs: "About" with the product picture and version
// lines, "Version Notes" from readme.txt, and "Terms & Conditions".

#include <QDialog>

#include <string>

class QLabel;
class QListWidget;
class QTextEdit;

namespace kelto::ui {

class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent);
    QListWidget* ListBox() const { return FList; }

private:
    QLabel* FLogo = nullptr;
    QListWidget* FList = nullptr;
};

class THistoryForm : public QDialog {
public:
    explicit THistoryForm(QWidget* parent);
    QTextEdit* RichEdit() const { return FText; }

private:
    QTextEdit* FText = nullptr;
};

class TTermsForm : public QDialog {
public:
    explicit TTermsForm(QWidget* parent);
};

// The About picture, beside the program.
inline std::string AboutPicture = "images/aboutkelto.png";
// Set: the notes file to read instead of the shipped one.
inline std::string VersionNotesOverride;
// readme.txt beside the program, else in the working directory.
std::string VersionNotesFile();

} // namespace kelto::ui
