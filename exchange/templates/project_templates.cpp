/*
 * Saves and applies project templates, which are XML holding a project's standard, unit system,
 * facing unit, reinforcement products and seismic flag. SaveTemplate matches the first wall's unit
 * and products against the global catalogue by supplier and name, and stores their catalogue OIDs.
 * ParseTemplate reads a stored template back into a record, limited by its item mask.
 * ApplyTemplate looks those OIDs up in the catalogue and copies the matches into the project's
 * last wall. Template names are compared ignoring ASCII case.
 */
#include "exchange/templates/project_templates.h"

#include <cctype>
#include <stdexcept>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"

namespace kelto {

namespace {

// Compares byte by byte after tolower, so only ASCII letters fold. Strings of different lengths
// never match.
bool SameNameCI(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The first character decides, in either case; an absent element is false.
bool ReadBoolean(pugi::xml_node node) {
    if (!node) return false;
    const std::string text = node.child_value();
    const char c = text.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (c == '0' || c == 'f' || c == 'n') return false;
    if (c == '1' || c == 't' || c == 'y') return true;
    throw EXmlConvertError("Cannot convert value to bool in " + NodePath(node));
}

void AppendText(pugi::xml_node root, const char* name, const std::string& text) {
    pugi::xml_node n = root.append_child(name);
    // With empty text the element is still appended but holds no content.
    if (!text.empty()) n.text().set(text.c_str());
}

TWall& FirstOrLastWall(const TProject& prj, bool last) {
    const TRevision* rev = prj.ActiveRevision();
    if (!rev || rev->Walls().empty()) throw TKeltoWarning("The project has no wall");
    // Throws TKeltoWarning when there is no active revision or it has no walls.
    return last ? *rev->Walls()[rev->Walls().size() - 1] : *rev->Walls()[0];
}

} // namespace

TTemplateManager::TTemplateManager() { TProjectTemplate::LoadList(FTemplates); }

TProjectTemplate* TTemplateManager::Find(const std::string& name) {
    for (const auto& t : FTemplates)
        if (SameNameCI(t->Name(), name)) return t.get();
    return nullptr;
}

std::string TTemplateManager::FindCatalogueUnitOID(const TWallSRWUnit& unit) const {
    for (const auto& u : SRWGlobalData().SRWUnits())
        if (u->Supplier() == unit.Supplier() && u->Name() == unit.Name()) return u->OID();
    throw std::runtime_error("Unable to match a global Wall Unit to selected unit in this wall");
}

std::string TTemplateManager::FindCatalogueReinforcementOID(const TWallReinforcement& rein) const {
    for (const auto& r : SRWGlobalData().Reinforcements())
        if (r->Supplier() == rein.Supplier() && r->Name() == rein.Name()) return r->OID();
    throw std::runtime_error("Unable to match a global Reinforcement to selected reinforcements in this wall");
}

void TTemplateManager::SaveTemplate(const std::string& name, const TProject& prj) {
    const TWall& wall = FirstOrLastWall(prj, false);
    if (!wall.WallSRWUnit()) throw TKeltoWarning("The wall has no facing unit");
    // Every match first: an unmatched product leaves the document and the
    // stored rows as they were.
    const std::string unitOid = FindCatalogueUnitOID(*wall.WallSRWUnit());
    std::vector<std::string> reins;
    for (const auto& r : wall.WallReinforcements()) reins.push_back(FindCatalogueReinforcementOID(*r));

    FItems = AllItems;
    pugi::xml_node root = FXML.Root();
    AppendText(root, "TemplateName", name);
    AppendText(root, "Methodology", prj.Standard() ? prj.Standard()->OID() : std::string());
    // Stored as "true" or "false", which ReadBoolean reads back by the first character.
    AppendText(root, "Measure", prj.Imperial() ? "true" : "false");
    AppendText(root, "WallUnit", unitOid);
    pugi::xml_node list = root.append_child("Reinforcements");
    for (const std::string& oid : reins) AppendText(list, "Reinforcement", oid);
    AppendText(root, "Seismic", wall.IncludeSeismic() ? "true" : "false");

    // A template with the same name, ignoring case, is overwritten and keeps its stored name.
    TProjectTemplate* tmpl = Find(name);
    if (!tmpl) {
        tmpl = FTemplates.Add(std::make_unique<TProjectTemplate>());
        tmpl->SetName(name);
    }
    tmpl->SetItemMask(AllItems);
    tmpl->SetTemplate(FXML.SaveToString());
    tmpl->Save();
}

TTemplateManager::TTemplateRecord TTemplateManager::ParseTemplate(const std::string& name) {
    TProjectTemplate* tmpl = Find(name);
    if (!tmpl) throw std::runtime_error("No template named '" + name + "' can be found");
    TTemplateRecord rec;
    rec.Name = name;
    FXML.LoadFromBytes(tmpl->Template(), "of template '" + name + "'");
    // Only items set in the stored mask are read; the others keep the record's defaults.
    rec.Mask = static_cast<TTemplateItems>(tmpl->ItemMask());
    pugi::xml_node root = FXML.Root();
    if (rec.Mask & Bit(Methodology)) rec.MethodologyID = ChildCI(root, "Methodology").child_value();
    if (rec.Mask & Bit(Measure)) rec.Imperial = ReadBoolean(ChildCI(root, "Measure"));
    if (rec.Mask & Bit(Seismic)) rec.Seismic = ReadBoolean(ChildCI(root, "Seismic"));
    if (rec.Mask & Bit(WallUnit)) {
        rec.WallUnitID = ChildCI(root, "WallUnit").child_value();
        // Products are read only when the wall unit is also in the mask. Every element named
        // Reinforcement, in any case and anywhere in the document, is collected in document order.
        // The Reinforcements list element differs in length and is not collected.
        if (rec.Mask & Bit(Reinforcement))
            for (pugi::xpath_node n : FXML.XML().select_nodes("//*")) {
                const std::string nm = n.node().name();
                if (SameNameCI(nm, "Reinforcement")) rec.Reinforcements.push_back(n.node().child_value());
            }
    }
    return rec;
}

void TTemplateManager::ApplyTemplate(const std::string& name, TProject& prj) {
    const TTemplateRecord rec = ParseTemplate(name);
    TSRWGlobalData& data = SRWGlobalData();
    // FItems decides which parts are applied. Each catalogue standard with the stored OID is set
    // in turn, so the last match stands and no match leaves the standard unchanged.
    if (FItems & Bit(Methodology))
        for (const auto& s : data.Standards())
            if (s->OID() == rec.MethodologyID) prj.SetStandard(s.get());
    if (FItems & Bit(Measure)) prj.SetImperial(rec.Imperial);
    // The products and the seismic flag go with the facing unit.
    if (!(FItems & Bit(WallUnit))) return;
    TWall& wall = FirstOrLastWall(prj, true);
    for (const auto& u : data.SRWUnits()) {
        if (u->OID() != rec.WallUnitID) continue;
        // A matching catalogue unit is copied into the wall's own unit, or into a new unit the
        // wall takes over. An unknown OID leaves the wall's unit as it was.
        if (TWallSRWUnit* own = wall.WallSRWUnit()) {
            own->CopyFrom(*u);
        } else {
            auto unit = std::make_unique<TWallSRWUnit>();
            unit->CopyFrom(*u);
            wall.SetWallSRWUnit(std::move(unit));
        }
        break;
    }
    if (FItems & Bit(Reinforcement)) {
        // Checked before anything is cleared, so a wall without a unit keeps its layers and
        // products.
        if (!wall.WallSRWUnit()) throw TKeltoWarning("The wall has no facing unit");
        // Every panel's layers are cleared before the products they name are removed from the
        // wall.
        for (const auto& panel : wall.WallPanels()) panel->ClearLayers();
        wall.ClearReinforcements();
        // Products are added in the template's order, and OIDs that are not in the catalogue are
        // skipped.
        for (const std::string& oid : rec.Reinforcements)
            for (const auto& r : data.Reinforcements())
                if (r->OID() == oid) {
                    wall.AddReinforcement()->CopyFrom(*r);
                    break;
                }
    }
    if (FItems & Bit(Seismic)) wall.SetIncludeSeismic(rec.Seismic);
}

} // namespace kelto
