#pragma once
// The report's one text table: column titles of one or more lines
// (bottom-aligned, a rule under them), rows of values, an optional bold
// summary row under a rule, alignment per column, and page breaks that
// repeat the titles.
//
// How a section uses it (one TPDFTable serves the whole report):
//   tbl.SetColumnCount(2);
//   tbl.ClearData();                       // keeps columns and titles
//   tbl.SetShowTitles(true);               // reset for every use
//   tbl.SetRowSpacing(0);
//   tbl.GetColumn(0).Assign("Top|Elevation", 1.0, TAlignment::taLeftJustify, 0, true);
//   tbl.GetColumn(1).Assign("Length (m)", 1.0, TAlignment::taRightJustify);
//   tbl.AddRow({"A", "1.00"});
//   tbl.AddSummaryRow({"Totals:", "1.00"});
//   line = tbl.Render(doc, 0.25, line);    // body-band inches; returns the y below
// Render writes in the document's current font and measures rows by its
// "X" height; set the body style before calling it. Bold cells and titles
// switch bold on for themselves; the font found is restored afterwards.

#include <string>
#include <vector>

#include "report/pdf/pdf_doc.h"

namespace kelto::report {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TPDFTable {
public:
    class TColumn {
    public:
        double Width = 0;     // width of the text box, inches
        double LeadSpace = 0; // space before the box, inches
        TAlignment Align = TAlignment::taLeftJustify;
        std::vector<std::string> Title; // title lines
        bool Bold = false;
        std::vector<std::string> Values; // one text per row

        // Title split at every "|" (strictly: blanks and quotes are text),
        // then width, alignment, lead space and bold.
        void Assign(const std::string& aTitle, double aWidth, TAlignment aAlign, double aLead = 0, bool aBold = false);
    };

    explicit TPDFTable(int cols = 1, bool ashowtitles = true);

    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    // Removes columns from the end or appends empty ones.
    void SetColumnCount(int n);
    // Raises TKeltoException "TPDFTable.GetColumn index out of range".
    TColumn& GetColumn(int index);
    // Raises TKeltoException "TPDFTable.DeleteColumn index out of range".
    void DeleteColumn(int index);

    // The i-th value goes to column i; more values than columns raise the
    // GetColumn error.
    void AddRow(const std::vector<std::string>& values);
    // The same; the row is the table's bold summary row with a rule above.
    void AddSummaryRow(const std::vector<std::string>& values);
    // Empties every column's values and clears the summary mark and the
    // continuation heading.
    void ClearData();

    // The heading the table is written under (text, x and font): on every
    // page the table continues on it is written again at the top, followed
    // by the column titles, also when the table shows none where it starts.
    void SetContinuation(const std::string& text, double x, const TPdfFont& font);

    double RowSpacing() const { return FRowSpacing; }
    void SetRowSpacing(double v) { FRowSpacing = v; }
    bool ShowTitles() const { return FShowTitles; }
    void SetShowTitles(bool v) { FShowTitles = v; }

    // Height the table needs below its top for its titles and first row:
    // with less room left, Render begins a new page first. In the
    // document's current font, as Render measures.
    double StartHeight(TPdfDoc& apdf) const;
    // Height of the whole table, titles and every row, when it does not
    // break over a page; measured as StartHeight.
    double Height(TPdfDoc& apdf) const;

    // Left edge X, top Y (body band, inches); returns the Y below the table.
    double Render(TPdfDoc& apdf, double X, double Y);

    static constexpr double ColumnGap = 0.02;

private:
    int TitleLines() const;
    int ColumnTitleLines() const;
    void RenderTitles(TPdfDoc& apdf, double X, double& Y, double& spaceLeft, double th, double h, int n);
    double Position(TPdfDoc& apdf, const TColumn& c, double x, const std::string& text) const;

    double FRowSpacing = 0;
    std::vector<TColumn> FColumns;
    bool FShowTitles = true;
    bool FSummaryExists = false;
    struct TContinuation {
        std::string text;
        double x = 0;
        TPdfFont font;
    };
    TContinuation FContinuation;
};

} // namespace kelto::report
