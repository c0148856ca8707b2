#pragma once
// A small wall under a stub engine for the report sections, run on the
// recording document, with a helper that reads one printed table row.

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "report/pdf/recording_pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "tests/analysis/stub_engine.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"

namespace kelto::report::test {

using Doc = TRecordingPdfDoc;

// The engine a section test runs under: its code is the project's standard.
class TSectionEngine : public kelto::test::TStubEngine {
public:
    using TStubEngine::TStubEngine;
    // Tult over every reduction factor but creep when nocreep is set.
    double CalculateLTDS(const TWallReinforcement& wr, bool nocreep) const override;
    mutable std::vector<bool> LTDSFlags;
};

// The texts on one page and line, left to right (empty texts are not
// recorded); PrintedRow finds the line by the first text equal to label.
std::vector<std::string> PrintedRowAt(const Doc& doc, int page, double y);
std::vector<std::string> PrintedRow(const Doc& doc, const std::string& label);
std::vector<Doc::TImageItem> BodyImagesOf(const Doc& doc);
// A manager with a section engine for each of the four standard codes.
std::unique_ptr<TAnalysisEngineManager> SectionEngines();

class InputsSectionTest : public kelto::test::TKeltoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches the project (and so the engine) to a standard code.
    void UseStandard(const std::string& code) { Standard.SetCode(code); }
    // Runs the report on a recording document without chosen panels.
    Doc& Run(TReportOptions options, std::vector<int> panels = {});

    // The texts on the same page and line as the first text equal to label
    // (label included), left to right; empty when label is not printed.
    std::vector<std::string> Row(const std::string& label) const { return PrintedRow(Recorded(), label); }
    const Doc& Recorded() const { return static_cast<const Doc&>(Report->Pdf()); }
    // The images placed in the body band, in order.
    std::vector<Doc::TImageItem> BodyImages() const { return BodyImagesOf(Recorded()); }

    kelto::test::TGlobalDataScope Globals;
    TStandard Standard;
    TProject Project;
    TRevision Revision;
    TWall Wall;
    std::unique_ptr<TAnalysisEngineManager> Manager;
    std::unique_ptr<TPDFReport> Report;
};

} // namespace kelto::report::test
