/*
 * Builds the design report PDF for one wall. Execute creates the document through an injectable
 * factory and prepares the panels the report needs. It then writes the summary blocks and the full
 * design sections in a fixed order and saves the result to the path. Preparation analyses panels
 * that lack results and, when ICS sections are chosen, runs the compound stability search. For
 * panels searched only for this report, the prior state is recorded and then put back by a guard
 * on every exit, whether normal or thrown. The page-frame handler writes the header and footer,
 * and the header's right text depends on FInSummary.
 */
#include "report/writer/pdf_report.h"

#include <QImage>
#include <QLocale>

#include <cmath>
#include <cstdio>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/standard_registration.h"
#include "domain/analysis_options.h"
#include "domain/logging/logging.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/catalogue/option.h"
#include "engines/stability/ics.h"
#include "report/pdf/haru_pdf_doc.h"
#include "report/sections/analysis_summary.h"
#include "report/sections/design_inputs.h"
#include "report/sections/materials_summary.h"
#include "report/sections/panel_details.h"
#include "report/sections/panel_geometry.h"
#include "report/sections/panel_summary.h"
#include "report/sections/project_information.h"
#include "report/sections/station_detail.h"

namespace kelto::report {

namespace {

QDate ToQDate(TDateTime d) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(d))); }

// The footer's program mark: a small stack of facing units.
QImage MakeIcon() {
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(qRgb(255, 255, 255));
    // Draws four bands three pixels high, with a white pixel row between them; even bands span x 0
    // to 13 and odd bands x 2 to 15, so the rows are staggered.
    for (int row = 0; row < 4; ++row)
        for (int y = row * 4; y < row * 4 + 3; ++y)
            for (int x = (row % 2) * 2; x < 16 - ((row + 1) % 2) * 2; ++x) icon.setPixel(x, y, qRgb(0, 128, 128));
    return icon;
}

} // namespace

TPDFReport::TPDFReport(TAnalysisEngineManager* manager, TDocFactory docFactory, TClock clock)
    : FManager(manager), FDocFactory(std::move(docFactory)), FClock(std::move(clock)), FIcon(MakeIcon()) {
    // Without a factory the document is a THaruPdfDoc; without a clock, the date is today's.
    if (!FDocFactory) FDocFactory = [] { return std::make_unique<THaruPdfDoc>(); };
    if (!FClock) FClock = [] { return QDate::currentDate(); };
}

TPDFReport::~TPDFReport() = default;

TProject& TPDFReport::Project() {
    TProject* p = FWall ? FWall->Project() : nullptr;
    // For a wall outside any project, the global current project is used when global data exists.
    if (!p && HasSRWGlobalData()) p = SRWGlobalData().CurrentProject();
    if (!p) throw TKeltoException("The report needs an open project");
    return *p;
}

bool TPDFReport::PanelChosen(int number) const {
    for (int n : fpanels)
        if (n == number) return true;
    return false;
}

TAnalysisEngineManager& TPDFReport::Manager() {
    // An injected manager wins over the global one.
    TAnalysisEngineManager* m = FManager ? FManager : GEngineManager;
    if (!m) throw TKeltoException("The report needs the analysis engines; none are loaded");
    return *m;
}

TAnalysisEngine& TPDFReport::Engine() { return Manager().AnalysisEngine(); }

void TPDFReport::Status(const std::string& msg) {
    if (FOnStatus) FOnStatus(msg);
}

TPdfFont TPDFReport::StyleFont(int style) const {
    // Only style 6 sets the third font flag; any unknown style number falls back to the 8-point
    // body font.
    switch (style) {
    case 1: return {12, true, false, PdfBlack};
    case 2: return {10, true, false, PdfTeal};
    case 3: return {8, true, false, PdfNavy};
    case 4: return {8, true, false, PdfBlack};
    case 5: return {6, true, false, PdfBlack};
    case 6: return {10, true, true, PdfBlack};
    default: return {8, false, false, PdfBlack};
    }
}

void TPDFReport::SetStyle(int style) { FPDF->SetFont(StyleFont(style)); }

void TPDFReport::WriteText(const std::string& text, int style, double X, double Y) {
    SetStyle(style);
    FPDF->Text(X, Y, text);
    // Each call returns to the body style, so callers never leave a heading font in force.
    SetStyle(0);
}

double TPDFReport::AdvanceLine(double lines) {
    FLine += lines * FPDF->TextHeight();
    double left = FPHeight - FLine;
    // Example: at 8.9 in of a 9 in body, one more 0.15 in line overruns, so a page begins and the
    // line becomes 0 rather than the overflow.
    if (left < 0) {
        FPDF->NewPage();
        FLine = 0;
        left = FPHeight;
    }
    return left;
}

void TPDFReport::StartPage() {
    FPDF->NewPage();
    FLine = 0;
}

int TPDFReport::AddOutline(const std::string& title, int parent) {
    return FPDF->AddOutline(title, parent, FLine, FPDF->PageNumber());
}

int TPDFReport::AddTocOutline(const std::string& title, int parent) {
    // The index is kept so later subheadings can nest under it through Toc().
    FToc = AddOutline(title, parent);
    return FToc;
}

double TPDFReport::PhiTan(int index) const { return FPhiTan.at(static_cast<std::size_t>(index)); }

double TPDFReport::FactoredAngle(int index, double angle) const {
    constexpr double rad = 3.14159265358979323846 / 180.0;
    // Example: 45 degrees with a factor of 0.8 gives atan(0.8), about 38.66 degrees.
    return std::atan(std::tan(angle * rad) * PhiTan(index)) / rad;
}

std::string TPDFReport::ShortDate(TDateTime d) const {
    // An unset date prints as nothing.
    if (d == 0) return {};
    return QLocale().toString(ToQDate(d), QLocale::ShortFormat).toStdString();
}

std::string TPDFReport::Today() const { return QLocale().toString(FClock(), QLocale::ShortFormat).toStdString(); }

bool TPDFReport::AnyBeyondSummaries() const {
    TReportOptions rest = FOptions;
    rest.Exclude(rsProjectSummaryReport);
    rest.Exclude(rsPanelSummaryReport);
    // Decides whether the title page and the full sections follow the summaries.
    return rest.Mask() != 0;
}

void TPDFReport::ReadPhiTan() {
    static const char* const terms[4] = {"phitanphi1", "phitanphi2", "phitanphi3", "phitanphi4"};
    FPhiTan = {1, 1, 1, 1};
    // When the first factor is missing, all four stay 1, whatever the others hold.
    if (!FWall->FindFactor(terms[0])) return;
    const TAnalysisEngine* as4678 = Manager().AS4678Engine();
    for (int i = 0; i < 4; ++i) {
        if (auto c = FWall->FindFactor(terms[i])) {
            FPhiTan[static_cast<std::size_t>(i)] = c->TestValue();
            continue;
        }
        // A wall missing one of the factors reads the standard's default.
        double value = 1;
        // The default is looked up by term in the AS 4678 registration's criteria, and stays 1 if
        // it is absent there too.
        if (as4678 && as4678->Registration())
            for (const auto& row : as4678->Registration()->Criteria)
                if (std::string_view(row.Term) == terms[i]) {
                    value = row.Value;
                    break;
                }
        FPhiTan[static_cast<std::size_t>(i)] = value;
    }
}

void TPDFReport::SetupDocument() {
    TProject& project = Project();
    FPDF->SetInfo("Wall Design", project.Designer(), FWall->Title());
    FPWidth = PdfBodyWidth;
    FPHeight = PdfBodyHeight;
    SetStyle(0);
    // The ICS search below runs only when one of its sections is chosen.
    FIncludeICS = FOptions.HasAny({rsStaticICS, rsSeismicICS});

    TAnalysisEngine& engine = Engine();
    const bool summary = FOptions.Has(rsSafetyFactorSummary);
    int number = 0;
    // Every refused panel is named, not only the first: the report is not
    // written, and the caller sets each of them back to pending.
    std::vector<TReportPanelRefused::TRefusal> refused;
    for (const auto& panelPtr : FWall->WallPanels()) {
        ++number;
        TWallPanel& panel = *panelPtr;
        // The safety factor summary covers every panel, so all panels are prepared; otherwise only
        // the chosen ones are.
        if (!summary && !PanelChosen(number)) continue;
        // A panel missing either results or calculation details is analysed again, with detailed
        // calculations switched on so the detail sections have them.
        if (panel.AnalysisResults().empty() || panel.CalcDetails().empty()) {
            char msg[64];
            std::snprintf(msg, sizeof msg, "Analyzing panel %d ...", number);
            Status(msg);
            const bool keep = engine.IncludeDetailedCalcs();
            engine.SetIncludeDetailedCalcs(true);
            // Under the Options in force, as every run is made.
            TakeOptionsInForce(panel);
            try {
                engine.AnalyzePanel(panel);
            } catch (const TInputRefused& e) {
                // The engine's detailed-calcs setting is restored on each way out: after a
                // refusal, after any other throw, and after success.
                engine.SetIncludeDetailedCalcs(keep);
                refused.push_back({number, e.what()});
                continue;
            } catch (...) {
                engine.SetIncludeDetailedCalcs(keep);
                throw;
            }
            engine.SetIncludeDetailedCalcs(keep);
        }
        if (FIncludeICS && panel.StabilityResults().empty()) {
            TICS* ics = Manager().ICS();
            if (!ics) throw TKeltoException("The compound stability search is not available");
            // A wall that includes the search has it in every panel's
            // analysis, as the design page's Analyze runs and stores it;
            // for any other wall it serves this report alone.
            const bool ownSearch = !FWall->IncludeICS();
            // The state is recorded before the search, so RestoreSearchedPanels can undo it even
            // when the search refuses the panel.
            if (ownSearch)
                FSearched.push_back({&panel, panel.Status(), panel.FSTarget(), panel.FSSeismic(),
                                     AnalysisOptionsOf(panel), panel.Modified()});
            TakeOptionsInForce(panel);
            try {
                ics->ExecuteICS(panel);
            } catch (const TInputRefused& e) {
                refused.push_back({number, e.what()});
                continue;
            }
            // When the wall includes ICS, the search result is kept and saved with the panel.
            if (!ownSearch) panel.Save();
        }
    }
    // Thrown after the loop so that one run lists every refusal; the guard in Execute still
    // restores the searched panels.
    if (!refused.empty()) throw TReportPanelRefused(std::move(refused));
    FGlossary = engine.Glossary();
    ReadPhiTan();
}

void TPDFReport::WriteHeaderFooter() {
    TProject& project = Project();
    SetStyle(0);
    char head[64];
    // A wall with no revision shows Rev. 0.
    const int rev = FWall->Revision() ? FWall->Revision()->Revision() : 0;
    std::snprintf(head, sizeof head, "%d", project.Number());
    const std::string left =
        "Project: " + std::string(head) + " - " + project.Name() + " [Rev. " + std::to_string(rev) + "]";
    FPDF->Text(0, 0, left, TPdfBand::Header);
    const std::string right = FInSummary ? std::string("Summary") : "Wall: " + FWall->Title();
    FPDF->Text(FPWidth - FPDF->TextWidth(right), 0, right, TPdfBand::Header);
    const double ry = 1.5 * FPDF->TextHeight();
    // The header rule sits 1.5 text heights down, under the header text.
    FPDF->Rule(0, ry, FPWidth, ry, TPdfBand::Header);

    FPDF->Rule(0, 0.1, FPWidth, 0.1, TPdfBand::Footer);
    const std::string page = "Page " + std::to_string(FPDF->PageNumber());
    FPDF->Text((FPWidth - FPDF->TextWidth(page)) / 2, 0.125, page, TPdfBand::Footer);
    const std::string printed = "Printed " + Today();
    FPDF->Text(FPWidth - FPDF->TextWidth(printed), 0.125, printed, TPdfBand::Footer);
    FPDF->DrawImage(0, 0.125, FIcon, TPdfBand::Footer);
    SetStyle(6);
    // The icon sits at the footer's left edge, and this line starts 0.4 in in, beside it.
    FPDF->Text(0.4, 0.125, "Powered by Kelto", TPdfBand::Footer);
    SetStyle(0);
}

void TPDFReport::WriteTitlePage() {
    TProject& project = Project();
    FPDF->SuppressPageFrame();
    auto centred = [this](const std::string& text, double size, double y) {
        FPDF->SetFont({size, true, false, PdfBlack});
        // Centred on the page width less 1.5 in, as the title page always was.
        FPDF->Text((PdfPageWidth - 1.5 - FPDF->TextWidth(text)) / 2, y, text);
    };
    double y = 0;
    // A project number below 1 is left out of the title.
    const std::string title = project.Number() < 1
                                  ? "Project: " + project.Name()
                                  : "Project: " + std::to_string(project.Number()) + " - " + project.Name();
    centred(title, 20, y);
    y += 2 * FPDF->TextHeight();
    centred("Site: " + project.Site(), 12, y);
    y += 2 * FPDF->TextHeight();
    centred("Date: " + Today(), 12, y);
    y += 2 * FPDF->TextHeight();
    centred("Wall: " + FWall->Title(), 12, y);

    double pictureHeight = 0;
    bool picture = false;
    if (HasSRWGlobalData()) {
        const TOption* imageOption = SRWGlobalData().FindOption("ReportImage");
        if (imageOption && !imageOption->Value().empty()) {
            QImage image(QString::fromStdString(imageOption->Value()));
            if (image.isNull()) {
                LogMessage("Report image \"" + imageOption->Value() + "\" could not be read; left out", 1);
            } else {
                // Pixels count as 1/96 in, so a 480 x 288 image takes 5 x 3 in. It is centred
                // within the page less 1.5 in across and 0.5 in down, and never placed above or
                // left of 0.
                const double w = image.width() / 96.0;
                const double h = image.height() / 96.0;
                const double x = std::max((PdfPageWidth - 1.5 - w) / 2, 0.0);
                y = std::max((PdfPageHeight - 0.5 - h) / 2, 0.0);
                FPDF->DrawImage(x, y, image);
                picture = true;
                pictureHeight = h;
            }
        }
        if (const TOption* company = SRWGlobalData().FindOption("CompanyName")) {
            FPDF->SetFont({20, true, false, PdfBlack});
            const double h = FPDF->TextHeight();
            // After a picture, y moves past the picture's height plus two text heights; without a
            // picture, it moves one text height below the wall line.
            y += h + (picture ? pictureHeight + h : 0);
            centred(QString::fromStdString(company->Value()).trimmed().toStdString(), 20, y);
        }
        if (const TOption* address = SRWGlobalData().FindOption("CompanyAddress")) {
            FPDF->SetFont({12, true, false, PdfBlack});
            const double h = FPDF->TextHeight();
            y += 2 * h;
            // CRLF line ends are unified first, so each address line is centred on its own row.
            const QStringList lines = QString::fromStdString(address->Value()).replace("\r\n", "\n").split('\n');
            for (const QString& l : lines) {
                centred(l.trimmed().toStdString(), 12, y);
                y += h;
            }
        }
    }
    SetStyle(0);
    // The next part begins on a fresh page with the line at 0.
    StartPage();
}

void TPDFReport::RestoreSearchedPanels() {
    for (const TSearchedPanel& s : FSearched) {
        // The search stored nothing but the deletion of rows the panel had
        // none of, so memory alone changed.
        s.Panel->StabilityResults().clear();
        s.Panel->SetStatus(s.Status);
        s.Panel->SetFSTarget(s.FSTarget);
        s.Panel->SetFSSeismic(s.FSSeismic);
        TakeAnalysisOptions(*s.Panel, s.Options);
        s.Panel->SetModified(s.Modified);
    }
    // The list is cleared, so a second call restores nothing.
    FSearched.clear();
}

void TPDFReport::Execute(TWall& awall, const std::string& apath, const std::vector<int>& apanels) {
    FWall = &awall;
    FPath = apath;
    fpanels = apanels;
    if (!awall.WallSRWUnit()) throw TKeltoException("The wall has no facing unit");

    struct TRestore {
        TPDFReport& Report;
        ~TRestore() { Report.RestoreSearchedPanels(); }
    } restore{*this};
    FPDF = FDocFactory();
    FLine = 0;
    // -1 means there is no outline entry yet.
    FToc = -1;
    SetupDocument();
    FInSummary = true;
    // The handler reads FInSummary, so headers say "Summary" until a later block clears the flag.
    FPDF->SetPageFrameHandler([this] { WriteHeaderFooter(); });

    if (FOptions.Has(rsProjectSummaryReport)) {
        WriteMaterialsSummary(*this);
        TReportOptions rest = FOptions;
        rest.Exclude(rsProjectSummaryReport);
        // A page break follows the materials summary only when something else is still to be
        // written.
        if (rest.Mask() != 0) StartPage();
    }
    // FWall is set back to awall before each later block, so each block reads the wall that was
    // passed in.
    FWall = &awall;

    if (FOptions.Has(rsPanelSummaryReport)) {
        FInSummary = false;
        std::vector<std::pair<int, TWallPanel*>> chosen;
        int number = 0;
        for (const auto& p : awall.WallPanels()) {
            ++number;
            if (PanelChosen(number)) chosen.emplace_back(number, p.get());
        }
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            WritePanelSummary(*this, *chosen[i].second, chosen[i].first);
            // Example: two chosen panels and no other sections give a break between them but none
            // after the second.
            if (i + 1 < chosen.size() || AnyBeyondSummaries()) StartPage();
        }
    }
    FWall = &awall;

    if (AnyBeyondSummaries()) {
        FInSummary = false;
        WriteTitlePage();
        WriteProjectInformation(*this);
        WriteProjectSummary(*this);
        WriteProjectDesignInputs(*this);
        WriteStationDetail(*this);
        WritePanelGeometry(*this);
        WriteAnalysisSummary(*this);
        WritePanelDetails(*this);
    }
    // The document is saved only after every chosen block is written; an earlier throw leaves the
    // path unwritten.
    FPDF->Save(FPath);
}

} // namespace kelto::report
