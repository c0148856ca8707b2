/*
 * Supplies the out-of-line members of the section test fixture. An engine records every creep
 * choice made when it works out the long-term design strength. SetUp links a standard, project,
 * revision and wall with one facing unit and registers one engine factory per design code. Run
 * writes the report onto a recording document, and the row and image helpers read the body band of
 * that document back.
 */
#include "tests/report/sections/section_fixture.h"

#include <cmath>

#include "domain/project/wall_reinforcement.h"

namespace kelto::report::test {

// Tult is divided by durability times installation damage times creep, and nocreep puts 1.0 in
// place of creep; for example Tult 100, durability 1.25, damage 1.6 and creep 2 give 25, or 50
// with nocreep. Each call first appends its flag to LTDSFlags, so a test can check which calls
// left creep out.
double TSectionEngine::CalculateLTDS(const TWallReinforcement& wr, bool nocreep) const {
    LTDSFlags.push_back(nocreep);
    return wr.Tult() / (wr.Durability() * wr.InstallDamage() * (nocreep ? 1.0 : wr.Creep()));
}

void SectionTest::SetUp() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ImperialUnits = false;
    Standard.SetCode("NCMA3");
    Standard.SetDescription("Design Standard Text");
    Project.SetName("Quay");
    Project.SetNumber(17);
    Project.SetDesigner("Ann");
    Project.SetStandard(&Standard);
    Revision.SetRevision(1);
    Revision.SetProject(&Project);
    Wall.SetTitle("North");
    Wall.SetRevision(&Revision);
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetHeight(0.2);
    unit->SetWidth(1.2);
    unit->SetDepth(0.3);
    Wall.SetWallSRWUnit(std::move(unit));
    // TearDown sets this back to nullptr, so no global keeps a pointer to a project that dies with
    // the fixture.
    Globals.Data.SetCurrentProject(&Project);
    TEngineTable table;
    for (const char* code : {"NCMA3", "AASHTO", "BS8006", "AS4678"})
        table.push_back({code, [code] { return std::make_unique<TSectionEngine>(code); }});
    Manager = std::make_unique<TAnalysisEngineManager>(table);
}

void SectionTest::TearDown() {
    Globals.Data.SetCurrentProject(nullptr);
    ImperialUnits = false;
}

Doc& SectionTest::Run(TReportOptions options, std::vector<int> panels) {
    Report = std::make_unique<TPDFReport>(
        Manager.get(), [] { return std::make_unique<Doc>(); }, [] { return QDate(2024, 3, 5); });
    Report->SetReportOptions(options);
    Report->Execute(Wall, TempHome.Root() + "/r.pdf", panels);
    // The cast holds because the document factory above only ever makes a Doc.
    return static_cast<Doc&>(Report->Pdf());
}

// Only body texts on the given page whose y lies within 1e-9 of the given y are kept, then ordered
// left to right; the stable sort keeps texts with equal x in the order they were recorded.
std::vector<std::string> SectionTest::RowAt(int page, double y) const {
    std::vector<const Doc::TextItem*> items;
    for (const auto& t : Recorded().texts)
        if (t.page == page && t.band == PdfBand::Body && std::fabs(t.y - y) < 1e-9) items.push_back(&t);
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::vector<std::string> row;
    for (auto* t : items) row.push_back(t->text);
    return row;
}

std::vector<Doc::ImageItem> SectionTest::BodyImages() const {
    std::vector<Doc::ImageItem> images;
    for (const auto& i : Recorded().images)
        if (i.band == PdfBand::Body) images.push_back(i);
    return images;
}

std::vector<std::string> SectionTest::Row(const std::string& label) const {
    // A label that was never written gives an empty row instead of a failure.
    const Doc::TextItem* item = Recorded().Find(label);
    if (!item) return {};
    return RowAt(item->page, item->y);
}

}  // namespace kelto::report::test
