/*
 * Sets up section tests: it links a one-wall project to a standard and makes it the current
 * project, then runs the PDF report on a recording document through a manager whose engines are
 * TSectionEngine stubs, one per standard code. The helpers read that document back as body images
 * or as rows of texts grouped by page and exact height.
 */
#include "tests/report/sections/inputs_fixture.h"

#include <cmath>

#include "domain/project/wall_reinforcement.h"
#include "tests/report/report_project.h"

namespace kelto::report::test {

double TSectionEngine::CalculateLTDS(const TWallReinforcement& wr, bool nocreep) const {
    // Records each call's flag, so a test can see which LTDS variants the sections asked for.
    LTDSFlags.push_back(nocreep);
    // For example, Tult 60, durability 1.5, install damage 2 and creep 2 give 10; with nocreep it
    // is 20.
    return wr.Tult() / (wr.Durability() * wr.InstallDamage() * (nocreep ? 1.0 : wr.Creep()));
}

void InputsSectionTest::SetUp() {
    // A fixed locale keeps the printed number formats the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ImperialUnits = false;
    kelto::test::LinkReportProject(Standard, Project, Revision, Wall, "Ann", 1, 1.2);
    Standard.SetDescription("Design Standard Text");
    Globals.Data.SetCurrentProject(&Project);
    Manager = SectionEngines();
}

void InputsSectionTest::TearDown() {
    // Clears the pointer to this fixture's Project, which SetUp installed.
    Globals.Data.SetCurrentProject(nullptr);
    ImperialUnits = false;
}

Doc& InputsSectionTest::Run(TReportOptions options, std::vector<int> panels) {
    kelto::test::MakeSoundForTheEngines(Wall);
    // Run casts Pdf() back to Doc, which holds only because this factory makes one; the fixed date
    // keeps the printed pages the same.
    Report = std::make_unique<TPDFReport>(
        Manager.get(), [] { return std::make_unique<Doc>(); }, [] { return QDate(2024, 3, 5); });
    Report->SetReportOptions(options);
    Report->Execute(Wall, TempHome.Root() + "/r.pdf", panels);
    return static_cast<Doc&>(Report->Pdf());
}

std::vector<Doc::TImageItem> BodyImagesOf(const Doc& doc) {
    std::vector<Doc::TImageItem> images;
    for (const auto& i : doc.images)
        if (i.band == TPdfBand::Body) images.push_back(i);
    return images;
}

std::vector<std::string> PrintedRowAt(const Doc& doc, int page, double y) {
    std::vector<const Doc::TTextItem*> items;
    for (const auto& t : doc.texts)
        if (t.page == page && t.band == TPdfBand::Body && std::fabs(t.y - y) < 1e-9) items.push_back(&t);
    // The stable sort keeps texts with equal x in the order they were recorded.
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::vector<std::string> row;
    for (auto* t : items) row.push_back(t->text);
    return row;
}

std::vector<std::string> PrintedRow(const Doc& doc, const std::string& label) {
    const Doc::TTextItem* item = doc.Find(label);
    if (!item) return {};
    return PrintedRowAt(doc, item->page, item->y);
}

std::unique_ptr<TAnalysisEngineManager> SectionEngines() {
    TEngineTable table;
    for (const char* code : {"NCMA3", "AASHTO", "BS8006", "AS4678"})
        table.push_back({code, [code] { return std::make_unique<TSectionEngine>(code); }});
    return std::make_unique<TAnalysisEngineManager>(table);
}

} // namespace kelto::report::test
