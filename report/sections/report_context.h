#pragma once
// What a section of the design report writes through: the page position,
// the one table, the outline, the document, what is reported and the few
// values the sections share. The writer hands it to every section (each a
// free function taking it); a section reaches nothing else of the writer.
//
// How a section writes:
//   - rep.Status("Generating ...") reports progress;
//   - rep.Line() is the y of the next text in the body band (inches, 0 at
//     the top of each page); rep.AdvanceLine(n) moves it down n heights of
//     "X" in the current font, beginning a new page when it runs past the
//     body's bottom; rep.StartPage() begins a page at line 0; rep.SetLine(y)
//     puts it below what the section placed itself (a table, a paragraph,
//     a drawing);
//   - rep.WriteText(text, style, x, y) writes in one of the styles 0..6 and
//     returns to style 0;
//   - rep.AddOutline(title, parent) adds a bookmark at the current page and
//     line (parent -1 for a top entry); rep.AddTocOutline adds one and makes
//     it rep.Toc(), the parent of the section's sub-entries;
//   - rep.Table() is the one table (reset ShowTitles, RowSpacing and columns
//     for every use), rendered with
//     rep.SetLine(rep.Table().Render(rep.Pdf(), x, rep.Line()));
//   - rep.Pdf() is the document for paragraphs and images
//     (Pdf().DrawImageInRect({0, Line(), PWidth(), 3}, image));
//   - numbers go through Num(...) / FormatMeasure, dates through ShortDate.

#include <QDate>

#include <string>
#include <utility>
#include <vector>

#include "domain/support/date_time.h"
#include "report/pdf/pdf_doc.h"
#include "report/pdf/pdf_table.h"
#include "report/sections/report_options.h"

namespace kelto {
class TAnalysisEngine;
class TAnalysisEngineManager;
class TBaseGlossary;
class TProject;
class TWall;
} // namespace kelto

namespace kelto::report {

// Courses per facing panel type, in the facing unit's type order.
using TPanelTypeCourses = std::vector<std::pair<std::string, int>>;

class IReportContext {
public:
    virtual ~IReportContext() = default;

    virtual void Status(const std::string& msg) = 0;

    // ---- What is reported ----------------------------------------------
    virtual TWall& Wall() = 0;
    // Points the report at another wall (the materials summary walks all;
    // the writer points it back before the next section).
    virtual void SetWall(TWall& w) = 0;
    // Raises TKeltoException when no project is open.
    virtual TProject& Project() = 0;
    // Whether the 1-based panel number is among those chosen.
    virtual bool PanelChosen(int number) const = 0;
    virtual bool Has(TReportOption o) const = 0;
    virtual TReportOptions ReportOptions() const = 0;
    // Both raise TKeltoException when no engines are loaded.
    virtual TAnalysisEngineManager& Manager() = 0;
    virtual TAnalysisEngine& Engine() = 0;

    // ---- The page --------------------------------------------------------
    // Width and height of the body band, inches.
    virtual double PWidth() const = 0;
    virtual double PHeight() const = 0;
    virtual double Line() const = 0;
    virtual void SetLine(double y) = 0;
    // Returns the height left below the line.
    virtual double AdvanceLine(double lines) = 0;
    virtual void StartPage() = 0;

    // ---- Text, table, outline, document ----------------------------------
    virtual void WriteText(const std::string& text, int style, double X, double Y) = 0;
    // Sets the style without writing (style 0 is the body text).
    virtual void SetStyle(int style) = 0;
    virtual TPdfFont StyleFont(int style) const = 0;
    virtual TPDFTable& Table() = 0;
    // Outline entry at the current page and line; returns its index.
    virtual int AddOutline(const std::string& title, int parent) = 0;
    virtual int AddTocOutline(const std::string& title, int parent) = 0;
    virtual int Toc() const = 0;
    virtual TPdfDoc& Pdf() = 0;

    // ---- Values the sections share ---------------------------------------
    // A compound stability drawing was chosen.
    virtual bool IncludeICS() const = 0;
    // The current engine's equation glossary (null: none).
    virtual TBaseGlossary* Glossary() const = 0;
    // The wall's factor "phitanphi<index + 1>" (1 without it).
    virtual double PhiTan(int index) const = 0;
    // atan(tan(angle) x PhiTan(index)), angles in degrees.
    virtual double FactoredAngle(int index, double angle) const = 0;
    virtual const TPanelTypeCourses& SRWPanelDict() const = 0;
    virtual void SetSRWPanelDict(TPanelTypeCourses dict) = 0;
    // Short date in the locale's format ("" for no date).
    virtual std::string ShortDate(TDateTime d) const = 0;
    // "Today" as the report's clock gives it.
    virtual QDate TodayDate() const = 0;
};

} // namespace kelto::report
