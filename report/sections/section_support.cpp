/*
 * Helpers the sections call around their tables and drawings: starting sections and pages, keeping
 * a heading with its table, fitting and wrapping a column, and placing a full-width drawing. They
 * work through IReportContext, whose current line (inches from the body top) each step reads and
 * moves. The body style 0 is set again after each font change, so the next measurement uses the
 * body font.
 */
#include "report/sections/section_support.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_engine_manager.h"
#include "domain/project/analysis_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "report/drawing/render_drawing.h"
#include "report/pdf/pdf_doc.h"
#include "report/pdf/pdf_table.h"
#include "report/sections/report_context.h"

namespace kelto::report {

void WriteNoValueNotes(IReportContext& rep, const std::vector<const TAnalysisResult*>& results, double indent) {
    for (const std::string& note : NoValueNotes(results)) {
        rep.SetStyle(0);
        // WriteParagraph's result is subtracted from the body height to give the new line, so each
        // note starts under the one before it.
        rep.SetLine(rep.PHeight() - rep.Pdf().WriteParagraph(note, rep.Line(), indent));
    }
}

bool UsesAS4678Engine(IReportContext& rep) {
    TAnalysisEngine* as4678 = rep.Manager().AS4678Engine();
    // Compared by address; with no AS 4678 engine loaded the answer is false.
    return as4678 && &rep.Engine() == as4678;
}

bool SeismicDesign(IReportContext& rep) { return rep.Wall().IncludeSeismic() && !UsesAS4678Engine(rep); }

void BeginSectionPage(IReportContext& rep) {
    // The line alone does not tell: text placed without advancing it (a
    // paragraph, a title at the top) still fills the page.
    if (rep.Line() > 0 || rep.Pdf().PageHasBodyOutput()) rep.StartPage();
    rep.SetLine(0);
}

void BeginSection(IReportContext& rep, const std::string& title) {
    BeginSectionPage(rep);
    // Parent -1 makes this a top-level entry; AddTocOutline keeps its index so the section's
    // subheadings can nest under rep.Toc().
    rep.AddTocOutline(title, -1);
    rep.WriteText(title, 1, 0, rep.Line());
    rep.AdvanceLine(2);
}

void ResetTable(TPDFTable& tbl, int columns, bool titles) {
    tbl.ClearData();
    tbl.SetColumnCount(columns);
    tbl.SetShowTitles(titles);
    tbl.SetRowSpacing(0);
}

void KeepWithTable(IReportContext& rep, double above) {
    rep.SetStyle(0);
    // Example: with a 9 in body and the line at 8 in, a 0.2 in heading and a 0.9 in table start
    // need 1.1 in but only 1 in is left, so a new page begins.
    if (above + rep.Table().StartHeight(rep.Pdf()) > rep.PHeight() - rep.Line()) rep.StartPage();
}

void FitColumnToText(IReportContext& rep, TPDFTable& tbl, int fit, int wrap, double x) {
    TPdfDoc& pdf = rep.Pdf();
    rep.SetStyle(0);
    TPdfFont bold = pdf.Font();
    bold.bold = true;
    TPDFTable::TColumn& column = tbl.GetColumn(fit);
    // Starting from the current width, the column can only widen.
    double widest = column.Width;
    pdf.SetFont(bold);
    for (const std::string& t : column.Title) widest = std::max(widest, pdf.TextWidth(t));
    rep.SetStyle(0);
    if (column.Bold) pdf.SetFont(bold);
    for (const std::string& v : column.Values) widest = std::max(widest, pdf.TextWidth(v));
    rep.SetStyle(0);
    column.Width = widest;

    double right = x;
    for (int c = 0; c < tbl.ColumnCount(); ++c)
        right += tbl.GetColumn(c).LeadSpace + tbl.GetColumn(c).Width + TPDFTable::ColumnGap;
    if (right <= rep.PWidth()) return;
    TPDFTable::TColumn& give = tbl.GetColumn(wrap);
    // Example: columns ending at 8.2 in on a 7.5 in body take 0.7 in from a 2.0 in wrap column,
    // leaving 1.3 in; the column never drops below 0.5 in.
    give.Width = std::max(0.5, give.Width - (right - rep.PWidth()));
    if (give.Bold) pdf.SetFont(bold);
    std::vector<std::vector<std::string>> rows;
    // Column 0's values give the row count; where the wrap column has fewer values, an empty text
    // is wrapped for the missing rows.
    const std::size_t count = tbl.GetColumn(0).Values.size();
    for (std::size_t r = 0; r < count; ++r) {
        const std::vector<std::string> lines =
            WrapText(pdf, r < give.Values.size() ? give.Values[r] : std::string(), give.Width);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<std::string> row(static_cast<std::size_t>(tbl.ColumnCount()));
            for (int c = 0; c < tbl.ColumnCount(); ++c) {
                const auto& values = tbl.GetColumn(c).Values;
                if (c == wrap)
                    row[static_cast<std::size_t>(c)] = lines[i];
                else if (i == 0 && r < values.size())
                    row[static_cast<std::size_t>(c)] = values[r];
            }
            rows.push_back(std::move(row));
        }
    }
    rep.SetStyle(0);
    tbl.ClearData();
    for (const auto& row : rows) tbl.AddRow(row);
}

namespace {
// Length of the UTF-8 sequence starting with byte c (1 for a stray byte).
std::size_t Utf8Length(unsigned char c) {
    // The lead byte fixes the sequence length, so a cut advanced by it never splits a character.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}
} // namespace

std::vector<std::string> WrapText(TPdfDoc& pdf, const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string current;
    auto push = [&](std::string& s) {
        lines.push_back(s);
        s.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        if (end == i) break;
        std::string word = text.substr(i, end - i);
        i = end;
        const std::string joined = current.empty() ? word : current + " " + word;
        // Example: if "abc def" fits and "abc def ghi" does not, "abc def" becomes a line and
        // "ghi" starts the next one.
        if (pdf.TextWidth(joined) <= width) {
            current = joined;
            continue;
        }
        if (!current.empty()) push(current);
        // A word too long for a line of its own breaks between characters.
        while (pdf.TextWidth(word) > width) {
            std::size_t cut = 0;
            while (cut < word.size()) {
                const std::size_t next = cut + Utf8Length(static_cast<unsigned char>(word[cut]));
                // The first character is always taken, so each cut moves forward even when one
                // character is wider than the line.
                if (cut > 0 && pdf.TextWidth(word.substr(0, next)) > width) break;
                cut = next;
            }
            // Either the rest fits, or it is a single character wider than the line; in both cases
            // it carries on as the current line.
            if (cut >= word.size()) break;
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        current = word;
    }
    if (!current.empty() || lines.empty()) lines.push_back(current);
    return lines;
}

double EffectiveConcreteDepth(const TWallPanel& p) { return p.UseConcreteRein() ? p.ConcreteDepth() : 0.0; }

void PlaceWideDrawing(IReportContext& rep, TVirtualImage& drawing) {
    constexpr int kDrawingHeight = 288;
    // Example: a 7.5 in body gives 720 pixels across; 288 pixels make 3 in at the same 96 per
    // inch.
    const int width = static_cast<int>(std::trunc(rep.PWidth() * 96));
    {
        // The image is held in its own scope, so it is released before the line moves.
        const QImage image = RenderDrawing(drawing, TVirtualFit::fitBoth, width, kDrawingHeight);
        rep.Pdf().DrawImageInRect({0, rep.Line(), rep.PWidth(), 4}, image);
    }
    rep.SetLine(rep.Line() + 3);
}

} // namespace kelto::report
