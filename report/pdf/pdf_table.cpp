/*
 * Lays out a columned text table on a TPdfDoc and writes it row by row from a given top, breaking
 * pages as the body band fills. Each column holds its own title lines and its row values, and the
 * number of rows is taken from column 0. Render measures every row as the larger of the row
 * spacing and the current font's text height, then writes titles, rows and rules in that order.
 * StartHeight and Height give the same measures without drawing. ClearData also clears the
 * continuation heading, so SetContinuation has to come after it.
 */
#include "report/pdf/pdf_table.h"

#include <algorithm>

#include "domain/support/srw_const.h"

namespace kelto::report {

// Splits at each '|': "A|B" gives {"A","B"}, "A|" gives {"A",""} and "" gives no lines. Values
// already in the column are kept.
void TPDFTable::TColumn::Assign(const std::string& aTitle, double aWidth, TAlignment aAlign, double aLead, bool aBold) {
    Title.clear();
    std::string part;
    for (char c : aTitle) {
        if (c == '|') {
            Title.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // An empty title is no line at all, as a delimited list of "" is empty.
    if (!aTitle.empty()) Title.push_back(part);
    Width = aWidth;
    Align = aAlign;
    LeadSpace = aLead;
    Bold = aBold;
}

TPDFTable::TPDFTable(int cols, bool ashowtitles) : FShowTitles(ashowtitles) { SetColumnCount(cols); }

// A negative count gives an empty table. Columns that remain keep their titles and values.
void TPDFTable::SetColumnCount(int n) { FColumns.resize(static_cast<std::size_t>(std::max(n, 0))); }

TPDFTable::TColumn& TPDFTable::GetColumn(int index) {
    if (index < 0 || index >= ColumnCount()) throw TKeltoException("TPDFTable.GetColumn index out of range");
    return FColumns[static_cast<std::size_t>(index)];
}

void TPDFTable::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount()) throw TKeltoException("TPDFTable.DeleteColumn index out of range");
    // Later columns move down one index.
    FColumns.erase(FColumns.begin() + index);
}

void TPDFTable::AddRow(const std::vector<std::string>& values) {
    // Value i goes to column i. With fewer values than columns, the later columns stay short and
    // Render leaves those cells blank. With more values, the values already pushed stay in place
    // when GetColumn throws.
    for (std::size_t i = 0; i < values.size(); ++i) GetColumn(static_cast<int>(i)).Values.push_back(values[i]);
}

void TPDFTable::AddSummaryRow(const std::vector<std::string>& values) {
    AddRow(values);
    // The mark belongs to the table, not to a row: Render bolds whatever row is last, so a row
    // added after this one takes the summary's place.
    FSummaryExists = true;
}

void TPDFTable::ClearData() {
    for (auto& c : FColumns) c.Values.clear();
    FSummaryExists = false;
    FContinuation = {};
}

void TPDFTable::SetContinuation(const std::string& text, double x, const TPdfFont& font) {
    FContinuation = {text, x, font};
}

// With x 1, width 0.75 and text width 0.25, right-justified text starts at 1.5 and centred text at
// 1.25. Text wider than the column starts left of x.
double TPDFTable::Position(TPdfDoc& apdf, const TColumn& c, double x, const std::string& text) const {
    switch (c.Align) {
    case TAlignment::taLeftJustify: return x;
    case TAlignment::taRightJustify: return x + c.Width - apdf.TextWidth(text);
    case TAlignment::taCenter: return x + (c.Width - apdf.TextWidth(text)) / 2;
    }
    return x;
}

// Bottom-aligns the titles. Line d of a column with `lines` title lines goes on row n-lines+d, so
// with n 2 a one-line title sits on row 1. Y ends 0.01 below the rule, and spaceLeft is reduced by
// the same th+0.01.
void TPDFTable::RenderTitles(TPdfDoc& apdf, double X, double& Y, double& spaceLeft, double th, double h, int n) {
    const TPdfFont keep = apdf.Font();
    TPdfFont bold = keep;
    bold.bold = true;
    apdf.SetFont(bold);
    spaceLeft -= th + 0.01;
    double x = X;
    for (const auto& c : FColumns) {
        x += c.LeadSpace;
        const int lines = static_cast<int>(c.Title.size());
        for (int d = 0; d < lines; ++d) {
            const std::string& t = c.Title[static_cast<std::size_t>(d)];
            apdf.Text(Position(apdf, c, x, t), Y + h * (n - lines + d), t);
        }
        x += c.Width + ColumnGap;
    }
    Y += th;
    // The rule runs from X to the end of the last column's gap.
    apdf.Rule(X, Y, x, Y);
    Y += 0.01;
    apdf.SetFont(keep);
}

int TPDFTable::TitleLines() const { return FShowTitles ? ColumnTitleLines() : 0; }

int TPDFTable::ColumnTitleLines() const {
    int n = 0;
    for (const auto& c : FColumns) n = std::max(n, static_cast<int>(c.Title.size()));
    return n;
}

double TPDFTable::StartHeight(TPdfDoc& apdf) const {
    const double h = apdf.TextHeight();
    // Mirrors Render's first-page test: titles, one row, and the 0.01 gap, which is counted even
    // when titles are hidden.
    return TitleLines() * h + std::max(FRowSpacing, h) + 0.01;
}

double TPDFTable::Height(TPdfDoc& apdf) const {
    const double h = apdf.TextHeight();
    const std::size_t rows = FColumns.empty() ? 0 : FColumns.front().Values.size();
    return TitleLines() * h + (FShowTitles ? 0.01 : 0.0) + static_cast<double>(rows) * std::max(FRowSpacing, h);
}

double TPDFTable::Render(TPdfDoc& apdf, double X, double Y) {
    const TPdfFont base = apdf.Font();
    const double h = apdf.TextHeight();
    const double rowh = std::max(FRowSpacing, h);
    // Space left is measured down to the bottom of the body band.
    double spaceLeft = PdfBodyHeight - Y;

    const int n = TitleLines();
    const double th = n * h;
    // A page the table continues on: under its heading, with its titles.
    const bool continued = !FContinuation.text.empty();
    // A continued table counts its column titles even when FShowTitles is off, so later pages
    // still carry titles.
    const int nc = continued ? ColumnTitleLines() : n;
    // Starts a page at Y 0. When a continuation is set, it writes the heading in its own font and
    // then takes one text line from the space.
    const auto newPage = [&] {
        apdf.NewPage();
        Y = 0;
        spaceLeft = PdfBodyHeight;
        if (!continued) return;
        apdf.SetFont(FContinuation.font);
        apdf.Text(FContinuation.x, Y, FContinuation.text);
        apdf.SetFont(base);
        Y += h;
        spaceLeft -= h;
    };

    // Titles plus the first row must fit where the table starts, or the whole table moves to a new
    // page.
    if (th + rowh + 0.01 > spaceLeft) {
        newPage();
        // On that new page a continued table with hidden titles still gets its titles. Shown
        // titles are written just below, so they are drawn only once.
        if (continued && !FShowTitles && nc > 0) RenderTitles(apdf, X, Y, spaceLeft, nc * h, h, nc);
    }
    if (FShowTitles) RenderTitles(apdf, X, Y, spaceLeft, th, h, n);

    double rightEnd = X;
    for (const auto& c : FColumns) rightEnd += c.LeadSpace + c.Width + ColumnGap;

    const std::size_t rows = FColumns.empty() ? 0 : FColumns.front().Values.size();
    for (std::size_t r = 0; r < rows; ++r) {
        // A row that no longer fits goes to a new page, which first gets the heading and then the
        // titles again.
        if (rowh > spaceLeft) {
            newPage();
            if (FShowTitles || nc > 0) RenderTitles(apdf, X, Y, spaceLeft, nc * h, h, nc);
        }
        // The last row is the summary row.
        const bool summaryRow = FSummaryExists && r + 1 == rows;
        double x = X;
        for (const auto& c : FColumns) {
            x += c.LeadSpace;
            if (r < c.Values.size()) {
                TPdfFont f = base;
                // A cell is bold if its column is bold, if it is the summary row, or if the base
                // font is already bold.
                f.bold = c.Bold || summaryRow || base.bold;
                apdf.SetFont(f);
                const std::string& text = c.Values[r];
                apdf.Text(Position(apdf, c, x, text), Y, text);
                apdf.SetFont(base);
            }
            x += c.Width + ColumnGap;
        }
        spaceLeft -= rowh;
        Y += rowh;
    }
    // Y is now below the last row, so the rule goes 0.02 above that row's top, on whichever page
    // the summary landed.
    if (FSummaryExists) apdf.Rule(X, Y - rowh - 0.02, rightEnd, Y - rowh - 0.02);
    apdf.SetFont(base);
    return Y;
}

} // namespace kelto::report
