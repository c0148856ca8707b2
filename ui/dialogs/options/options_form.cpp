/*
 * Runs a three-tab options dialog: Analysis, Other and Report. Each tab gets its own OK and Cancel
 * row from WithButtons, and every OK calls OKClick. The constructor loads the options into the
 * global data, and ShowStored copies them into the controls. OKClick checks the wedge count,
 * copies a newly chosen image, gathers the controls into TOptionsValues and stores them; on a
 * failure other than a warning it shows the stored values again and stays open. FPicture is the
 * image on show, FChosenImage is the file picked since the last ShowStored, and FImagePath is the
 * path that will be stored.
 */
#include "ui/dialogs/options/options_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>
#include <exception>

#include "domain/support/replace_file.h"
#include "domain/logging/user_folders.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "ui/support/error_policy.h"
#include "ui/logic/options/options_edit.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"
#include "ui/widgets/plain_text_field.h"

namespace kelto::ui {

namespace {

// The longest address the Report tab accepts, in characters; LimitAddress trims anything longer.
constexpr int kMaxAddress = 512;

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Inform(const std::string& text) {
    ShowMessage({TMsgKind::Information, "Kelto", text, mbOK, mbNone, TBeep::Information});
}

// The title image scaled into its box with its aspect ratio kept.
class TPictureLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The full-size image is kept, so each resize scales from the original rather than from an
    // already scaled pixmap.
    void SetPicture(const QImage& image) {
        FImage = image;
        Rescale();
    }
    // The preferred size is in font units: 24 'X' widths by 14 line heights.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance('X') * 24, fontMetrics().height() * 14}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Rescale();
    }

private:
    // A null image empties the label; otherwise the image is fitted to the area inside the frame.
    void Rescale() {
        if (FImage.isNull())
            clear();
        else
            setPixmap(QPixmap::fromImage(
                FImage.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QImage FImage;
};

// Puts a tab's body above a right-aligned OK and Cancel row; the object names carry the tab name,
// for example "OKButtonAnalysis", so the three pairs can be told apart.
QWidget* WithButtons(QDialog* dialog, QWidget* body, const QString& tabName, const std::function<void()>& ok) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(body, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* okButton = new QPushButton("OK", page);
    okButton->setObjectName("OKButton" + tabName);
    okButton->setDefault(true);
    auto* cancel = new QPushButton("Cancel", page);
    cancel->setObjectName("CancelButton" + tabName);
    row->addWidget(okButton);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(okButton, &QPushButton::clicked, dialog, guarded([ok] { ok(); }));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return page;
}

} // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("OptionsForm");
    setWindowTitle("Options");
    // With only a title hint there is no close button, so the dialog is left through OK, Cancel or
    // Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* top = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName("PageControl");
    top->addWidget(FTabs);
    // One OK action is shared by all three tabs.
    const auto ok = [this] { OKClick(); };

    // Analysis
    auto* analysis = new QWidget;
    auto* ag = new QGridLayout(analysis);
    FVertical = new QCheckBox("Include Vertical Forces (NCMA only)", analysis);
    FVertical->setObjectName("VerticalForcesCheck");
    FPassive = new QCheckBox("Include Passive Pressure (CMAA / AS 4678 only)", analysis);
    FPassive->setObjectName("PassivePressureCheck");
    ag->addWidget(FVertical, 0, 0, 1, 2);
    ag->addWidget(FPassive, 1, 0, 1, 2);
    auto* ics = new QGroupBox("ICS Analysis", analysis);
    auto* ig = new QGridLayout(ics);
    ig->addWidget(new QLabel("Entry Points", ics), 0, 0);
    FEntry10 = new QRadioButton("10", ics);
    FEntry10->setObjectName("Entry10Radio");
    FEntry20 = new QRadioButton("20", ics);
    FEntry20->setObjectName("Entry20Radio");
    ig->addWidget(FEntry10, 0, 1);
    ig->addWidget(FEntry20, 0, 2);
    ig->addWidget(new QLabel("Wedges", ics), 1, 0);
    FWedges = new QLineEdit("20", ics);
    FWedges->setObjectName("WedgesEdit");
    FWedges->setMaximumWidth(fontMetrics().horizontalAdvance('0') * 8);
    SetNumberInput(FWedges, true);
    FWedges->setToolTip("Slices of each trial circle, from 1 to 1000: every wall's search takes them when it is "
                        "analysed, and the open project's panels go back to pending when they change.");
    ig->addWidget(FWedges, 1, 1, 1, 2);
    ig->setColumnStretch(3, 1);
    ag->addWidget(ics, 2, 0, 1, 2);
    ag->setRowStretch(3, 1);
    FTabs->addTab(WithButtons(this, analysis, "Analysis", ok), "Analysis");

    // Other
    auto* other = new QWidget;
    auto* og = new QGridLayout(other);
    og->addWidget(new QLabel("Project Root Folder", other), 0, 0, 1, 2);
    FRoot = new QLineEdit(other);
    FRoot->setObjectName("RootEdit");
    FRoot->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 36);
    auto* browse = new QPushButton("...", other);
    browse->setObjectName("BrowseRootButton");
    og->addWidget(FRoot, 1, 0);
    og->addWidget(browse, 1, 1);
    auto* schedule = new QGroupBox("Panel Schedule", other);
    auto* sg = new QHBoxLayout(schedule);
    sg->addWidget(new QLabel("Code", schedule));
    FCode = new QLineEdit(schedule);
    FCode->setObjectName("CodeEdit");
    FCode->setMaximumWidth(fontMetrics().horizontalAdvance('W') * 10);
    sg->addWidget(FCode);
    auto* saveSchedule = new QPushButton("Save", schedule);
    saveSchedule->setObjectName("SaveScheduleButton");
    saveSchedule->setAutoDefault(false);
    sg->addWidget(saveSchedule);
    sg->addStretch(1);
    og->addWidget(schedule, 2, 0, 1, 2);
    og->setRowStretch(3, 1);
    FTabs->addTab(WithButtons(this, other, "Other", ok), "Other");

    // Report
    auto* report = new QWidget;
    auto* rg = new QGridLayout(report);
    rg->addWidget(new QLabel("Company Name", report), 0, 0);
    FCompany = new QLineEdit(report);
    FCompany->setObjectName("CompanyEdit");
    rg->addWidget(FCompany, 1, 0);
    rg->addWidget(new QLabel("Address / Contact Information", report), 2, 0);
    FAddress = new TPlainTextField(report);
    FAddress->setObjectName("AddressMemo");
    // Tab moves the focus out of the memo instead of inserting a tab character.
    FAddress->setTabChangesFocus(true);
    rg->addWidget(FAddress, 3, 0);
    auto* imageBox = new QGroupBox("Title Page Image", report);
    auto* ib = new QGridLayout(imageBox);
    // FImage is created as a TPictureLabel here, which is what allows ShowPicture to cast it back.
    auto* picture = new TPictureLabel(imageBox);
    FImage = picture;
    FImage->setObjectName("ImageLabel");
    FImage->setAlignment(Qt::AlignCenter);
    FImage->setFrameShape(QFrame::StyledPanel);
    ib->addWidget(FImage, 0, 0, 1, 2);
    auto* chooseImage = new QPushButton("Browse...", imageBox);
    chooseImage->setObjectName("ChooseImageButton");
    auto* clearImage = new QPushButton("Clear Image", imageBox);
    clearImage->setObjectName("ClearImageButton");
    ib->addWidget(chooseImage, 1, 0);
    ib->addWidget(clearImage, 1, 1);
    rg->addWidget(imageBox, 0, 1, 4, 1);
    FTabs->addTab(WithButtons(this, report, "Report", ok), "Report");

    connect(browse, &QPushButton::clicked, this, guarded([this] { BrowseRootClick(); }));
    connect(saveSchedule, &QPushButton::clicked, this, guarded([this] { SaveScheduleClick(); }));
    connect(chooseImage, &QPushButton::clicked, this, guarded([this] { ChooseImageClick(); }));
    connect(clearImage, &QPushButton::clicked, this, guarded([this] { ClearImageClick(); }));
    // textChanged also fires for setPlainText in ShowStored, so a stored address longer than the
    // limit is trimmed too.
    connect(FAddress, &QPlainTextEdit::textChanged, this, guarded([this] { LimitAddress(); }));

    FTabs->setCurrentIndex(0);
    // The options are loaded before ShowStored, so CurrentOptions reads fresh values.
    SRWGlobalData().LoadOptions();
    ShowStored();
}

void TOptionsForm::ShowStored() {
    const TOptionsValues v = CurrentOptions(SRWGlobalData());
    FVertical->setChecked(v.VerticalForces);
    FPassive->setChecked(v.PassivePressure);
    FWedges->setText(Q(v.Wedges));
    (v.EntryPoints10 ? FEntry10 : FEntry20)->setChecked(true);
    FRoot->setText(Q(v.ProjectRoot));
    FCompany->setText(Q(v.CompanyName));
    FAddress->setPlainText(Q(v.CompanyAddress));
    FImagePath = v.ImagePath;
    // A file picked earlier is forgotten, and the box is cleared before loading, so an image that
    // fails to load leaves it empty; that error is reported while the rest of the controls still
    // show their values.
    FChosenImage.clear();
    FPicture = QImage();
    ShowPicture();
    if (!FImagePath.empty()) {
        try {
            LoadPicture(FImagePath);
        } catch (...) {
            HandleAppException(std::current_exception());
        }
    }
}

bool TOptionsForm::HasPicture() const { return !FPicture.isNull(); }

void TOptionsForm::LoadPicture(const std::string& file) {
    QImageReader reader(Q(file));
    QImage image = reader.read();
    // QImageReader returns a null image when the file is missing or unreadable, and this turns
    // that into an exception naming the file.
    if (image.isNull()) throw TKeltoException("Cannot open file \"" + file + "\"");
    FPicture = image;
    ShowPicture();
}

void TOptionsForm::ShowPicture() { static_cast<TPictureLabel*>(FImage)->SetPicture(FPicture); }

void TOptionsForm::LimitAddress() {
    const QString text = FAddress->toPlainText();
    if (text.size() <= kMaxAddress) return;
    // The blocker keeps setPlainText from re-entering this method; pasting 600 characters, for
    // example, keeps the first 512 and puts the cursor at the end.
    const QSignalBlocker blocker(FAddress);
    FAddress->setPlainText(text.left(kMaxAddress));
    QTextCursor cursor = FAddress->textCursor();
    cursor.movePosition(QTextCursor::End);
    FAddress->setTextCursor(cursor);
}

void TOptionsForm::BrowseRootClick() {
    // A cancelled folder dialog leaves the field unchanged.
    if (auto folder = FileDialogs().ChooseFolder("Select Project Root Folder", FRoot->text().toStdString()))
        FRoot->setText(Q(*folder));
}

void TOptionsForm::ChooseImageClick() {
    TOpenFileRequest request;
    request.Title = "Title Page Image";
    request.Filters = "All (*.jpg *.jpeg *.png *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
                      "Bitmaps (*.bmp);;PNG Image File (*.png)";
    const auto chosen = FileDialogs().OpenFile(request);
    if (!chosen) return;
    // The image is loaded first, so a file that cannot be read throws before FChosenImage or
    // FImagePath change.
    LoadPicture(*chosen);
    FChosenImage = *chosen;
    // The stored path is derived from the chosen file and the application data folder; the file is
    // copied there only on OK.
    FImagePath = ReportImagePath(AppDataFolder(), *chosen);
    // An oversized image is only reported and is still kept.
    if (ImageTooLarge(FPicture.width(), FPicture.height())) Inform(kImageTooLarge);
}

void TOptionsForm::ClearImageClick() {
    // With both paths empty, OK stores an empty image path and copies nothing.
    FImagePath.clear();
    FChosenImage.clear();
    FPicture = QImage();
    ShowPicture();
}

void TOptionsForm::OKClick() {
    // Checked before the picture is copied: a refusal changes nothing.
    if (const std::string refusal = WedgesRefusal(FWedges->text().toStdString()); !refusal.empty()) {
        Inform(refusal);
        // The field shows the stored count again, never the refused text.
        FWedges->setText(QString::fromStdString(CurrentOptions(SRWGlobalData()).Wedges));
        FTabs->setCurrentIndex(0);
        FWedges->setFocus();
        return;
    }
    // Copies only an image picked since the last ShowStored, and only when it has a target path.
    if (!FImagePath.empty() && !FChosenImage.empty()) CopyReportImage(FChosenImage, FImagePath);
    TOptionsValues v;
    v.VerticalForces = FVertical->isChecked();
    v.PassivePressure = FPassive->isChecked();
    v.Wedges = FWedges->text().toStdString();
    v.EntryPoints10 = FEntry10->isChecked();
    v.ProjectRoot = FRoot->text().toStdString();
    v.CompanyName = FCompany->text().toStdString();
    v.CompanyAddress = FAddress->toPlainText().toStdString();
    v.ImagePath = FImagePath;
    try {
        StoreOptions(SRWGlobalData(), v);
    } catch (const TKeltoWarning&) {
        // Warnings go on to the caller unchanged; any other failure keeps the dialog open.
        throw;
    } catch (...) {
        // The store has read the options back: the dialog stays open on
        // them, and the failure is told once.
        const std::exception_ptr failure = std::current_exception();
        ShowStored();
        ShowMessage(NotSavedBox("the options", failure));
        return;
    }
    accept();
}

void TOptionsForm::SaveScheduleClick() {
    TWall* wall = SRWGlobalData().CurrentWall();
    // A panel schedule needs a wall on show.
    if (!wall) {
        Inform(kNoWallShown);
        return;
    }
    const std::string code = Trimmed(FCode->text().toStdString());
    // The trimmed code must be exactly 8 characters as QString counts them; for example "
    // AB12CD34 " trims to 8 and passes.
    if (QString::fromStdString(code).size() != 8) {
        Inform(kScheduleCode);
        return;
    }
    const std::string text = PanelSchedule(code, SchedulePanels(*wall));
    TSaveFileRequest request;
    request.Title = "Save Panel Schedule";
    request.Filters = "text files (*.txt)";
    request.DefaultSuffix = "txt";
    request.PromptOverwrite = true;
    const auto file = FileDialogs().SaveFile(request);
    if (!file) return;
    // ReplaceFile returns 0 on success and otherwise an error number, which strerror turns into
    // text for the exception.
    if (const int error = ReplaceFile(*file, text))
        throw TKeltoException("Cannot write file \"" + *file + "\": " + std::strerror(error));
}

} // namespace kelto::ui
