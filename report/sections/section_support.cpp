#include "report/sections/section_support.h"

#include <cmath>

#include "analysis/analysis_engine_manager.h"
#include "report/drawing/render_drawing.h"
#include "report/pdf/pdf_table.h"
#include "report/writer/pdf_report.h"

namespace kelto::report {


bool UsesAS4678Engine(TPDFReport& rep) {
    TAnalysisEngine* as4678 = rep.Manager().AS4678Engine();
    return as4678 && &rep.Engine() == as4678;
}

void BeginSection(TPDFReport& rep, const std::string& title) {
    if (rep.line > 0) rep.StartPage();
    rep.line = 0;
    rep.toc = rep.AddOutline(title, -1);
    rep.WriteText(title, 1, 0, rep.line);
    rep.AdvanceLine(rep.line, 2);
}

void ResetTable(TPDFTable& tbl, int columns, bool titles) {
    tbl.ClearData();
    tbl.SetColumnCount(columns);
    tbl.SetShowTitles(titles);
    tbl.SetRowSpacing(0);
}

void PlaceWideDrawing(TPDFReport& rep, TVirtualImage& drawing) {
    constexpr int kDrawingHeight = 288;
    const int width = static_cast<int>(std::trunc(rep.PWidth * 96));
    {
        const QImage image = RenderDrawing(drawing, TVirtualFit::fitBoth, width, kDrawingHeight);
        rep.Pdf().DrawImageInRect({0, rep.line, rep.PWidth, 4}, image);
    }
    rep.line += 3;
}

}  // namespace kelto::report
