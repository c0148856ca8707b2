#pragma once
// Small pieces the report sections share: the engine test, the section
// start and the 3-inch drawing placement.

#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "report/sections/section_format.h"

namespace kelto {
class TAnalysisResult;
class TWallPanel;
} // namespace kelto

namespace kelto::report {

class IReportContext;
class TPdfDoc;
class TPDFTable;
class TVirtualImage;

// Empties the table for its next use: `columns` columns (those kept keep
// their titles and widths), no rows, titles shown or not, no row spacing.
void ResetTable(TPDFTable& tbl, int columns, bool titles = true);

// True when the report's current engine is the AS 4678 engine.
bool UsesAS4678Engine(IReportContext& rep);

// True when the report speaks of seismic design: the wall carries seismic
// loading and its engine has a seismic pass. AS 4678 has none, so a wall
// that carries the flag from a file, a template or another standard was
// analysed static only, and its report says so.
bool SeismicDesign(IReportContext& rep);

// Moves to the top of a fresh page: a new page unless nothing was written
// in the body of the current one yet; the line becomes 0.
void BeginSectionPage(IReportContext& rep);

// Begins a section on a page of its own (BeginSectionPage), adds its top outline entry into rep.Toc() and writes its
// title in style 1.
void BeginSection(IReportContext& rep, const std::string& title);

// Keeps a heading with the table under it: when `above` inches of heading
// lines (written next, before the table) and the table's titles and first
// row do not fit below the line, a new page begins first. Shape and fill
// the table before calling.
void KeepWithTable(IReportContext& rep, double above);

// Widens column `fit` to its widest text (title lines bold, cells in the
// body style) so no text runs into the next column; when the table, placed
// at x, then passes the body's right edge, column `wrap` gives way and its
// texts wrap onto rows of their own (the other cells stay on the first).
// Fill the table before calling.
void FitColumnToText(IReportContext& rep, TPDFTable& tbl, int fit, int wrap, double x);

// text broken at blanks into lines no wider than `width` in the document's
// current font; a word wider than a line is broken between characters.
// Always at least one line (an empty text gives one empty line).
std::vector<std::string> WrapText(TPdfDoc& pdf, const std::string& text, double width);

// Under a table of checks: why those of results that have no value have
// none (NoValueNotes), a paragraph each, indented by indent inches.
void WriteNoValueNotes(IReportContext& rep, const std::vector<const TAnalysisResult*>& results, double indent);

// Effective concrete depth: 0 when the panel does not use concrete
// reinforcement. The stored ConcreteDepth is never changed.
double EffectiveConcreteDepth(const TWallPanel& p);

// Renders the drawing onto an image Trunc(PWidth x 96) x 288 pixels, fitted
// in both directions, places it at the current line (3 in high at 96 ppi)
// and moves the line down 3 in. The image lives only for this call.
void PlaceWideDrawing(IReportContext& rep, TVirtualImage& drawing);

} // namespace kelto::report
