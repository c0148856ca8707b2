#pragma once
// Small pieces the report sections share: the engine test, the section
// start and the 3-inch drawing placement.

#include <string>

#include "domain/support/srw_const.h"
#include "report/sections/section_format.h"

namespace kelto::report {

class TPDFReport;
class TPDFTable;
class TVirtualImage;

// Empties the table for its next use: `columns` columns (those kept keep
// their titles and widths), no rows, titles shown or not, no row spacing.
void ResetTable(TPDFTable& tbl, int columns, bool titles = true);


// True when the report's current engine is the AS 4678 engine.
bool UsesAS4678Engine(TPDFReport& rep);

// Begins a section on a page of its own (a page nothing was written on yet
// is used as it is), adds its top outline entry into rep.toc and writes its
// title in style 1.
void BeginSection(TPDFReport& rep, const std::string& title);

// Renders the drawing onto an image Trunc(PWidth x 96) x 288 pixels, fitted
// in both directions, places it at the current line (3 in high at 96 ppi)
// and moves the line down 3 in. The image lives only for this call.
void PlaceWideDrawing(TPDFReport& rep, TVirtualImage& drawing);

}  // namespace kelto::report
