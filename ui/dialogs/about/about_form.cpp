/*
 * Builds the three Help dialogs, each closed by the one-button row that ButtonRow makes. The About
 * dialog lays out its hidden logo and version list first and only then loads the picture and
 * version lines. The Version Notes dialog reads the file that VersionNotesFile picks and inserts
 * the styled runs that VersionNoteRuns makes from its lines. In both, a failure goes to
 * HandleAppException instead of out of the constructor, so the dialog still opens with whatever
 * was filled before the throw. Terms & Conditions shows fixed HTML and reads nothing.
 */
#include "ui/dialogs/about/about_form.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "domain/support/srw_const.h"
#include "domain/support/vers_info.h"
#include "ui/support/error_policy.h"
#include "ui/support/pictures.h"
#include "ui/logic/help/version_notes.h"
#include "ui/widgets/fixed_dialog.h"

namespace kelto::ui {

namespace {

// The button is the dialog's default, so Enter presses it, and a press accepts the dialog; the
// stretch pushes it to the right edge. The caller adds the returned layout to its own.
QHBoxLayout* ButtonRow(QDialog* dialog, const QString& text, const char* name) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(text, dialog);
    ok->setObjectName(name);
    ok->setDefault(true);
    row->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return row;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    auto* layout = new QVBoxLayout(this);
    FLogo = new QLabel(this);
    FLogo->setObjectName("KeltoLogo");
    FLogo->setAlignment(Qt::AlignHCenter);
    // Shown only once the picture has loaded, so a failed load leaves no empty label in the
    // layout.
    FLogo->hide();
    layout->addWidget(FLogo, 0, Qt::AlignHCenter);
    FList = new QListWidget(this);
    FList->setObjectName("ListBox");
    FList->setFocusPolicy(Qt::NoFocus);
    QFont font = FList->font();
    font.setPointSize(13);
    FList->setFont(font);
    QPalette p = FList->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    FList->setPalette(p);
    // 40 'X' widths of the dialog's font set the minimum width; the height fits four rows of the
    // 13-point font plus 8 pixels, room for the three version lines added below.
    FList->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 40);
    FList->setFixedHeight(QFontMetrics(font).height() * 4 + 8);
    layout->addWidget(FList, 0, Qt::AlignHCenter);
    layout->addLayout(ButtonRow(this, "OK", "OKButton"));
    MakeFixedDialog(*this, false);
    // Everything that can throw comes after the layout is complete, so a failed picture or version
    // read still leaves a working OK button.
    try {
        FLogo->setPixmap(LoadProgramPicture(AboutPicture));
        FLogo->show();
        const TVersionInfo version;
        FList->addItem(QString::fromStdString("Version " + version.FileVersion()));
        FList->addItem(QString::fromStdString(version.CompanyName()));
        FList->addItem(QString::fromStdString(version.LegalCopyRight()));
    } catch (...) {
        HandleAppException(std::current_exception());
    }
}

// The override wins when set; otherwise readme.txt beside the program, and if that is absent the
// bare name, which is resolved against the working directory.
std::string VersionNotesFile() {
    if (!VersionNotesOverride.empty()) return VersionNotesOverride;
    const std::string beside = ProgramFolder() + "/readme.txt";
    return QFileInfo::exists(QString::fromStdString(beside)) ? beside : std::string("readme.txt");
}

THistoryForm::THistoryForm(QWidget* parent) : QDialog(parent) {
    setObjectName("HistoryForm");
    setWindowTitle("Version Notes");
    auto* layout = new QVBoxLayout(this);
    FText = new QTextEdit(this);
    FText->setObjectName("RichEdit");
    FText->setReadOnly(true);
    FText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab stops three 'X' widths apart.
    FText->setTabStopDistance(fontMetrics().horizontalAdvance('X') * 3);
    layout->addWidget(FText, 1);
    layout->addLayout(ButtonRow(this, "&Close", "CloseButton"));
    resize(fontMetrics().horizontalAdvance('X') * 80, fontMetrics().height() * 28);
    try {
        const std::string file = VersionNotesFile();
        const auto lines = ReadTextLines(file);
        // A missing file is turned into an exception so that it reaches the same handler as the
        // other failures; the dialog then opens empty.
        if (!lines) throw TKeltoException("Cannot open file \"" + file + "\"");
        QTextCursor cursor(FText->document());
        for (const TStyledRun& run : VersionNoteRuns(*lines)) {
            QTextCharFormat format;
            format.setFontPointSize(run.PointSize);
            format.setForeground(QColor::fromRgb(run.Colour));
            QString text = QString::fromStdString(run.Text);
            // insertText makes each "\n" a new block; a "\r" left in front of it would stay in the
            // text.
            text.replace("\r\n", "\n");
            cursor.insertText(text, format);
        }
        // Puts the widget's cursor back at the start so the notes open at their top.
        FText->moveCursor(QTextCursor::Start);
    } catch (...) {
        HandleAppException(std::current_exception());
    }
}

TTermsForm::TTermsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TermsForm");
    setWindowTitle("Terms & Conditions");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QTextEdit(this);
    text->setObjectName("RichEdit");
    text->setReadOnly(true);
    // Fixed text: no file is read, so this dialog has no failure path.
    text->setHtml("<h2>Terms &amp; Conditions</h2>"
                  "<p>Kelto Wall Designer is a design aid. Its results are to be checked and signed by a "
                  "qualified engineer, who remains responsible for the design.</p>"
                  "<p>Material values in the library are the user's responsibility; supplier values should be "
                  "confirmed against the supplier's current data before use.</p>");
    layout->addWidget(text, 1);
    layout->addLayout(ButtonRow(this, "OK", "OKButton"));
    resize(fontMetrics().horizontalAdvance('X') * 70, fontMetrics().height() * 30);
}

} // namespace kelto::ui
