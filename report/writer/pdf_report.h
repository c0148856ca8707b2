#pragma once
// The PDF design report of one wall: document set-up with the re-analysis
// of panels lacking results, the two summary reports, the title page, the
// page frame (header and footer) and the sections in their fixed order.
//
// How a section writes (see report/sections/*.h; each section is a free
// function taking the report):
//   - rep.Status("Generating ...") reports progress;
//   - rep.line is the y of the next text in the body band (inches, 0 at the
//     top of each page); rep.StartPage() begins a page and sets line 0;
//   - rep.WriteText(text, style, x, y) writes in one of the styles 0..6 and
//     returns to style 0; rep.AdvanceLine(rep.line, n) moves down n heights
//     of "X" in the current font, beginning a new page when it runs past
//     the body's bottom;
//   - rep.AddOutline(title, parent) adds a bookmark at the current page and
//     line (parent -1 for a top entry; keep it in rep.toc for sub-entries);
//   - rep.tbl is the one table (reset ShowTitles, RowSpacing and columns for
//     every use), rendered with rep.tbl.Render(rep.Pdf(), x, rep.line);
//   - rep.Pdf() is the document for paragraphs and images
//     (Pdf().DrawImageInRect({0, line, PWidth, 3}, image));
//   - numbers go through Num(...) / FormatMeasure, dates through ShortDate.
// The report writes nothing to the database. Everything it raises ends the
// run; the file at the path is then left as it was.

#include <QDate>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/support/date_time.h"
#include "domain/support/srw_const.h"
#include "report/pdf/pdf_doc.h"
#include "report/pdf/pdf_table.h"
#include "report/writer/report_options.h"

namespace kelto {
class TAnalysisEngine;
class TAnalysisEngineManager;
class TBaseGlossary;
class TProject;
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::report {

class TPDFReport {
public:
    using TDocFactory = std::function<std::unique_ptr<TPdfDoc>()>;
    using TClock = std::function<QDate()>;

    // manager: the engines (null: GEngineManager at Execute). docFactory:
    // the document to write (default: THaruPdfDoc). clock: "today".
    explicit TPDFReport(TAnalysisEngineManager* manager = nullptr, TDocFactory docFactory = {}, TClock clock = {});
    ~TPDFReport();

    TReportOptions ReportOptions() const { return FOptions; }
    void SetReportOptions(TReportOptions o) { FOptions = o; }
    void SetOnStatus(TOnReportStatus handler) { FOnStatus = std::move(handler); }

    // Writes apath for awall and the 1-based panel numbers apanels.
    void Execute(TWall& awall, const std::string& apath, const std::vector<int>& apanels);

    // ---- What the sections use ----------------------------------------
    TPdfDoc& Pdf() { return *FPDF; }
    TWall& Wall() { return *FWall; }
    // Points the report at another wall (the materials summary walks all).
    void SetWall(TWall& w) { FWall = &w; }
    TProject& Project();
    const std::vector<int>& Panels() const { return fpanels; }
    bool PanelChosen(int number) const;
    bool Has(TReportOption o) const { return FOptions.Has(o); }
    TAnalysisEngineManager& Manager();
    TAnalysisEngine& Engine();

    void Status(const std::string& msg);
    void WriteText(const std::string& text, int style, double X, double Y);
    // Sets the style without writing (style 0 is the body text).
    void SetStyle(int style);
    static TPdfFont StyleFont(int style);
    double AdvanceLine(double& y, double lines);
    void StartPage();
    // Outline entry at the current page and line.
    int AddOutline(const std::string& title, int parent);
    double FactoredAngle(int index, double angle) const;
    // Short date in the locale's format ("" for no date).
    std::string ShortDate(TDateTime d) const;
    std::string Today() const;
    // "Today" as the report's clock gives it.
    QDate TodayDate() const { return FClock(); }
    // Effective concrete depth: 0 when the panel does not use concrete
    // reinforcement. The stored ConcreteDepth is never changed.
    static double EffectiveConcreteDepth(const TWallPanel& p);

    double PWidth = PdfBodyWidth;
    double PHeight = PdfBodyHeight;
    double line = 0;
    double lastline = 0;
    TPDFTable tbl{1, true};
    int toc = -1;
    bool InSummary = false;
    bool IncludeICS = false;
    // Courses per facing panel type, in the facing unit's type order.
    std::vector<std::pair<std::string, int>> SRWPanelDict;
    std::array<double, 4> phitan{1, 1, 1, 1};
    TBaseGlossary* FGlossary = nullptr;

private:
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
};

} // namespace kelto::report
