#pragma once
// The PDF design report of one wall: document set-up with the re-analysis
// of panels lacking results, the two summary reports, the title page, the
// page frame (header and footer) and the sections in their fixed order.
// The sections write through the context the report implements (see
// report/sections/report_context.h) and reach nothing else of it: the page
// position, the table, the outline and the values the sections share are
// the report's own fields, changed only through that context.
// The report writes nothing to the database but this: on a wall that
// includes the compound stability search, a panel it had to search is
// stored as Analyze stores it, so the design page shows what the report
// printed. Everything it raises ends the run; the file at the path is then
// left as it was.

#include <QDate>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/analysis_options.h"
#include "domain/support/date_time.h"
#include "domain/support/srw_const.h"
#include "report/pdf/pdf_doc.h"
#include "report/pdf/pdf_table.h"
#include "report/sections/report_context.h"
#include "report/sections/report_options.h"

namespace kelto {
class TAnalysisEngine;
class TAnalysisEngineManager;
class TBaseGlossary;
class TProject;
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::report {

// An engine refused the inputs of a panel the report had to analyse: the
// report is not written. Panel is the panel's number in the wall, from 1.
// Every panel the run refused is named, the first by Panel and Reason.
class TReportPanelRefused : public TInputRefused {
public:
    struct TRefusal {
        int Panel = 0;
        std::string Reason;
    };
    TReportPanelRefused(int panel, const std::string& reason) : TReportPanelRefused({{panel, reason}}) {}
    explicit TReportPanelRefused(std::vector<TRefusal> refusals)
        : TInputRefused(refusals.front().Reason), FRefusals(std::move(refusals)) {}
    int Panel() const { return FRefusals.front().Panel; }
    const std::string& Reason() const { return FRefusals.front().Reason; }
    const std::vector<TRefusal>& Refusals() const { return FRefusals; }

private:
    std::vector<TRefusal> FRefusals;
};

// The context is a private base: what is public here is what the report's
// callers use, and the sections see the rest only through the context.
class TPDFReport : private IReportContext {
public:
    using TDocFactory = std::function<std::unique_ptr<TPdfDoc>()>;
    using TClock = std::function<QDate()>;

    // manager: the engines (null: GEngineManager at Execute). docFactory:
    // the document to write (default: THaruPdfDoc). clock: "today".
    explicit TPDFReport(TAnalysisEngineManager* manager = nullptr, TDocFactory docFactory = {}, TClock clock = {});
    ~TPDFReport() override;

    TReportOptions ReportOptions() const override { return FOptions; }
    void SetReportOptions(TReportOptions o) { FOptions = o; }
    void SetOnStatus(TOnReportStatus handler) { FOnStatus = std::move(handler); }

    // Writes apath for awall and the 1-based panel numbers apanels.
    void Execute(TWall& awall, const std::string& apath, const std::vector<int>& apanels);

    // The document of the last run.
    TPdfDoc& Pdf() override { return *FPDF; }
    // The last run's engine glossary and its factored soil angle.
    TBaseGlossary* Glossary() const override { return FGlossary; }
    double FactoredAngle(int index, double angle) const override;

private:
    // ---- The sections' context -----------------------------------------
    void Status(const std::string& msg) override;
    TWall& Wall() override { return *FWall; }
    void SetWall(TWall& w) override { FWall = &w; }
    TProject& Project() override;
    bool PanelChosen(int number) const override;
    bool Has(TReportOption o) const override { return FOptions.Has(o); }
    TAnalysisEngineManager& Manager() override;
    TAnalysisEngine& Engine() override;
    double PWidth() const override { return FPWidth; }
    double PHeight() const override { return FPHeight; }
    double Line() const override { return FLine; }
    void SetLine(double y) override { FLine = y; }
    double AdvanceLine(double lines) override;
    void StartPage() override;
    void WriteText(const std::string& text, int style, double X, double Y) override;
    void SetStyle(int style) override;
    TPdfFont StyleFont(int style) const override;
    TPDFTable& Table() override { return FTable; }
    int AddOutline(const std::string& title, int parent) override;
    int AddTocOutline(const std::string& title, int parent) override;
    int Toc() const override { return FToc; }
    bool IncludeICS() const override { return FIncludeICS; }
    double PhiTan(int index) const override;
    const TPanelTypeCourses& SRWPanelDict() const override { return FSRWPanelDict; }
    void SetSRWPanelDict(TPanelTypeCourses dict) override { FSRWPanelDict = std::move(dict); }
    std::string ShortDate(TDateTime d) const override;
    QDate TodayDate() const override { return FClock(); }

    // ---- The writer's own steps ----------------------------------------
    std::string Today() const;
    void SetupDocument();
    void ReadPhiTan();
    void WriteHeaderFooter();
    void WriteTitlePage();
    bool AnyBeyondSummaries() const;
    // Gives each panel the report searched back what it held before.
    void RestoreSearchedPanels();

    // A panel the report ran the compound stability search on for a wall
    // that does not include it, with what the search changes on it. The
    // results serve this report alone: the panel gets its own back once the
    // report is written, so the pages show what is stored.
    struct TSearchedPanel {
        TWallPanel* Panel = nullptr;
        std::string Status;
        double FSTarget = 0;
        double FSSeismic = 0;
        TAnalysisOptions Options;
        bool Modified = false;
    };

    TAnalysisEngineManager* FManager;
    TDocFactory FDocFactory;
    TClock FClock;
    std::unique_ptr<TPdfDoc> FPDF;
    TWall* FWall = nullptr;
    std::string FPath;
    TReportOptions FOptions = DefaultReportOptions;
    std::vector<int> fpanels;
    TOnReportStatus FOnStatus;
    QImage FIcon;
    std::vector<TSearchedPanel> FSearched;

    double FPWidth = PdfBodyWidth;
    double FPHeight = PdfBodyHeight;
    // y of the next text in the body band, inches from the page's top.
    double FLine = 0;
    TPDFTable FTable{1, true};
    // Outline entry of the current section: the parent of its sub-entries.
    int FToc = -1;
    // The page header says "Summary" instead of naming the wall.
    bool FInSummary = false;
    bool FIncludeICS = false;
    TPanelTypeCourses FSRWPanelDict;
    std::array<double, 4> FPhiTan{1, 1, 1, 1};
    TBaseGlossary* FGlossary = nullptr;
};

} // namespace kelto::report
