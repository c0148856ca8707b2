#include "report/sections/project_information.h"

#include <QString>

#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"
#include "report/writer/pdf_report.h"

namespace kelto::report {

namespace {
std::string Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }
}  // namespace

void WriteProjectInformation(TPDFReport& rep) {
    rep.Status("Generating Project Information");
    rep.line = 0;
    TProject& project = rep.Project();
    TWall& wall = rep.Wall();
    const TRevision* revision = wall.Revision();
    double& line = rep.line;

    if (rep.Has(rsProjectInfo)) {
        rep.AddOutline("Project Information", -1);
        rep.WriteText("Project Information", 1, 0, line);
        rep.AdvanceLine(line, 3);
        auto row = [&](const char* label, const std::string& value) {
            rep.WriteText(label, 3, 0, line);
            rep.WriteText(value, 0, 0.75, line);
        };
        row("Client", project.Client());
        rep.AdvanceLine(line, 1.5);
        row("Name", project.Name());
        rep.WriteText("Number", 3, 5.75, line);
        rep.WriteText(std::to_string(project.Number()), 0, 6.5, line);
        rep.AdvanceLine(line, 1.5);
        row("Site", project.Site());
        rep.WriteText("Designer", 3, 5.75, line);
        rep.WriteText(project.Designer(), 0, 6.5, line);
        rep.AdvanceLine(line, 1.5);
        row("Revision", revision ? std::to_string(revision->Revision()) : std::string());
        rep.WriteText("Created", 3, 2, line);
        rep.WriteText(revision ? rep.ShortDate(revision->CreateDate()) : std::string(), 0, 2.75, line);
        rep.WriteText("Modified", 3, 5.75, line);
        rep.WriteText(revision ? rep.ShortDate(revision->ModifyDate()) : std::string(), 0, 6.5, line);
        rep.AdvanceLine(line, 1.5);
        row("Standard", project.Standard() ? project.Standard()->Description() : std::string());
        rep.AdvanceLine(line, 2);
    }

    bool paragraph = false;
    double remaining = 0;
    if (rep.Has(rsProjectComments) || rep.Has(rsRevisionComments)) {
        std::string text;
        if (rep.Has(rsProjectComments)) {
            rep.WriteText("Comments", 3, 0, line);
            text = Trimmed(project.Comments());
        }
        rep.SetStyle(0);
        remaining = rep.Pdf().WriteParagraph(text, line, 0.75);
        paragraph = true;
    }
    if (rep.Has(rsRevisionComments)) {
        line = rep.PHeight - remaining;
        rep.AdvanceLine(line, 1);
        rep.WriteText("Revision", 3, 0, line);
        rep.AdvanceLine(line, 1);
        rep.WriteText("Note", 3, 0, line);
        rep.SetStyle(0);
        remaining = rep.Pdf().WriteParagraph(Trimmed(revision ? revision->Note() : std::string()),
                                             line + rep.Pdf().TextHeight(), 0.75);
    }
    if (rep.Has(rsProjectInfo)) {
        if (paragraph) line = rep.PHeight - remaining;
        rep.AdvanceLine(line, 2);
        rep.WriteText("Selected Facing Unit", 2, 0, line);
        rep.AdvanceLine(line, 1.5);
        const TWallSRWUnit* unit = wall.WallSRWUnit();
        rep.WriteText(unit ? unit->Name() : std::string(), 0, 0.25, line);
        rep.WriteText("Licensor: " + (unit ? unit->Supplier() : std::string()), 0, 2.5, line);
        rep.AdvanceLine(line, 1);
    }
}

void WriteProjectSummary(TPDFReport& rep) {
    if (!rep.ReportOptions().HasAny({rsTallestPanel, rsPanelOverview, rsQuantities})) return;
    rep.Status("Generating Project Summary");
    if (rep.line > 0) rep.StartPage();
    rep.toc = rep.AddOutline("Project Summary", -1);
    rep.WriteText("Project Summary", 1, 0, 0);
    rep.AdvanceLine(rep.line, 2);
}

}  // namespace kelto::report
