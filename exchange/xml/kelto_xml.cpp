/*
 * Loads and saves the project file. SaveProject writes a project, its standard and its active
 * revision, with every wall's lists, into the document. LoadProject reads a file back in two
 * phases: first the whole tree of objects is built and checked in memory by ReadWall and its
 * helpers, with CheckCount and CheckLimits refusing lists and columns outside their bounds. Then
 * StoreProject writes all of it in one database transaction. Child lists are read index for index
 * with their XML elements, so a refusal names the element the object came from.
 */
#include "exchange/xml/kelto_xml.h"

#include <algorithm>
#include <vector>

#include "analysis/shown_status.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"

namespace kelto {

namespace {

// The refusal given when the root has no Project element, or that element has no Revision.
const char* const kInvalidFile = "This file does not appear to be a valid file, cannot import";

// Counts that drive loops and allocations further on: the bounds of the
// lists where the program makes them.
constexpr TCountBound kWalls{"walls", kMaxRevisionWalls};
constexpr TCountBound kStations{"stations", kMaxWallStations};
constexpr TCountBound kMarkers{"markers", kMaxWallMarkers};
constexpr TCountBound kPanels{"panels", kMaxWallPanels};
constexpr TCountBound kCourses{"courses", kMaxPanelCourses};
constexpr TCountBound kLayers{"layers", kMaxPanelLayers};
// Published through ProjectFileCountBounds; each entry is also used by name where its own list is
// checked.
constexpr TCountBound kCountBounds[] = {kWalls, kStations, kMarkers, kPanels, kCourses, kLayers};

// Throws only once count exceeds Max, so a list of exactly Max members passes; the path named is
// the container's, such as its Walls element.
void CheckCount(std::size_t count, pugi::xml_node container, const TCountBound& bound) {
    if (count > bound.Max)
        throw TKeltoWarning("The file holds more than " + std::to_string(bound.Max) + " " + std::string(bound.What) +
                            " in " + NodePath(container) + ", cannot import");
}

// The negated range test refuses a NaN, which fails both comparisons, just like a negative value
// or one above limit; the limit is printed as a whole number.
void CheckRange(double value, double limit, const char* column, pugi::xml_node element) {
    if (!(value >= 0 && value <= limit))
        throw TKeltoWarning(std::string("The value of ") + column + " lies outside 0.." +
                            std::to_string(static_cast<long long>(limit)) + " in " + NodePath(element) +
                            ", cannot import");
}

// TColumnBound::Max is an int, so the course list bound is converted once here for the three
// course columns.
constexpr int kMaxCourseNumber = static_cast<int>(kMaxPanelCourses);

// The columns that size course lists and searches. A search count past its
// bound comes from an older build, whose searches never ran with it.
constexpr TColumnBound kColumnBounds[] = {{"TotalCourses", kMaxCourseNumber, false},
                                          {"EmbeddedCourses", kMaxCourseNumber, false},
                                          {"Course", kMaxCourseNumber, false},
                                          {"ICSRadiusPoints", kMaxSearchRadiusPoints, true, "search.radiuspoints"},
                                          {"ICSEntryPoints", kMaxSearchEntryPoints, true, "search.entrypoints"},
                                          {"Wedges", kMaxSearchWedges, true, "search.wedges"},
                                          {"SearchLimit", kMaxSearchLimit, true, "search.limit"},
                                          {"GSEntryPoints", kMaxGlobalEntryPoints, true, "search.gsentrypoints"},
                                          {"ICSWedges", kMaxSearchWedges, true, "search.wedges"}};

// A search count the searches read below its row: no page mends it, so the
// file is refused in the row's words.
void CheckSearchCount(double value, const TColumnBound& bound, pugi::xml_node element) {
    // Only a value under the row's minimum is refused here; CheckLimits has already kept it within
    // 0..Max, so the row's top is not tested again.
    const TInputRange& row = InputRange(bound.Row);
    if (value >= row.Min) return;
    throw TKeltoWarning(std::string("The value of ") + bound.Column + " in " + NodePath(element) + " is " +
                        std::to_string(static_cast<long long>(value)) + ": the searches take a " +
                        std::string(row.Field) + " " + row.Text() + ", cannot import");
}

// Keeps obj's bounded columns to their bounds. True when a count a search
// reads was brought down, so a status judged with it no longer holds: every
// panel count, and of a wall's only the radius points (its wedges and entry
// points are copies of the options, replaced when the wall loads).
bool CheckLimits(TLmDomain& obj, pugi::xml_node element) {
    // The same bounds serve walls, panels, courses and layers; only for a wall does it depend on
    // the column whether a lowered count counts as searched.
    const bool wall = obj.Table().TableName() == "Wall";
    bool broughtDown = false;
    TFieldList fields;
    obj.GetFieldList(fields);
    for (TIOField* f : fields)
        for (const TColumnBound& bound : kColumnBounds) {
            const std::string_view column = bound.Column;
            if (column != f->Name()) continue;
            // On a wall only ICSRadiusPoints counts as searched; on any other class every bounded
            // column does.
            const bool searched = !wall || column == "ICSRadiusPoints";
            // Only columns marked BroughtDown are lowered. For example, a panel's Wedges above
            // kMaxSearchWedges becomes kMaxSearchWedges and the result turns true, while a wall's
            // Wedges is lowered without turning it true. A TotalCourses above its bound is not
            // lowered, and CheckRange below refuses it.
            if (bound.BroughtDown && f->AsFloat() > bound.Max) {
                f->SetNumber(bound.Max);
                broughtDown = broughtDown || searched;
            }
            // Runs after any lowering, so a lowered value passes the upper test; negatives, NaN,
            // and columns that are not brought down but lie above Max throw.
            CheckRange(f->AsFloat(), bound.Max, bound.Column, element);
            if (searched && !bound.Row.empty()) CheckSearchCount(f->AsFloat(), bound, element);
        }
    return broughtDown;
}

// A float from a legacy element, when the element is there.
void LegacyFloat(pugi::xml_node parent, const char* name, void (TWallReinforcement::*set)(double),
                 TWallReinforcement& wr) {
    // An absent element leaves the setter uncalled and the value as ReadFields left it.
    pugi::xml_node n = ChildCI(parent, name);
    if (!n) return;
    const std::optional<double> v = ReadXmlFloat(n.child_value());
    // A present element holding no finite number raises EXmlConvertError, which LoadProject turns
    // into a refusal of the whole file.
    if (!v) throw EXmlConvertError("Cannot convert value to float in " + NodePath(n));
    (wr.*set)(*v);
}

// The text both catch clauses of StoreProject rethrow with.
std::string StoreFailure(const std::string& what, const std::string& path, const std::string& message) {
    return "Storing " + what + " from the file '" + path + "' failed: " + message;
}

} // namespace

std::span<const TColumnBound> ProjectFileColumnBounds() { return kColumnBounds; }

std::span<const TCountBound> ProjectFileCountBounds() { return kCountBounds; }

// The Walls and WallPanels containers are written even when empty; the other lists are written
// only when they have members. With no active revision, only the project and its standard are
// written.
void TKeltoXML::SaveProject(const TProject& prj) {
    pugi::xml_node pnode = Write<TProject>(Root(), &prj);
    Write<TStandard>(pnode, prj.Standard());
    const TRevision* rev = prj.ActiveRevision();
    pugi::xml_node rnode = Write<TRevision>(pnode, rev);
    if (!rnode) return;
    pugi::xml_node walls = WriteContainer<TWall>(rnode);
    for (const auto& wall : rev->Walls()) {
        pugi::xml_node wnode = Write<TWall>(walls, wall.get());
        WriteList<TWallCriteria>(wnode, wall->WallCriterias());
        if (const TWallSRWUnit* unit = wall->WallSRWUnit()) {
            pugi::xml_node unode = Write<TWallSRWUnit>(wnode, unit);
            WriteList<TWallSRWPanel>(unode, unit->WallSRWPanels());
        }
        WriteList<TWallSoil>(wnode, wall->WallSoils());
        WriteList<TWallReinforcement>(wnode, wall->WallReinforcements());
        WriteList<TStation>(wnode, wall->Stations());
        WriteList<TMarker>(wnode, wall->Markers());
        pugi::xml_node panels = WriteContainer<TWallPanel>(wnode);
        for (const auto& panel : wall->WallPanels()) {
            pugi::xml_node pn = Write<TWallPanel>(panels, panel.get());
            WriteList<TLayer>(pn, panel->Layers());
            WriteList<TCourse>(pn, panel->Courses());
        }
    }
}

void TKeltoXML::GetProject(std::unique_ptr<TProject>& prj, std::unique_ptr<TRevision>& rev) {
    pugi::xml_node pnode, rnode;
    prj = Read<TProject>(Root(), pnode);
    // The revision is looked for only under a found Project element; both are read as their own
    // fields only, without walls.
    rev = pnode ? Read<TRevision>(pnode, rnode) : nullptr;
}

std::unique_ptr<TProject> TKeltoXML::LoadProject(const std::string& path, bool addrevision) {
    // A value the file holds that no column can take is the file's fault,
    // told as such: nothing has been stored when it is found.
    try {
        // EXmlNotANumber is caught before its base so its text and path reach the message; every
        // other exception, database ones included, passes through unchanged.
        return BuildAndStoreProject(path, addrevision);
    } catch (const EXmlNotANumber& e) {
        throw TKeltoWarning("The value '" + e.Text + "' of " + e.Path +
                            " in the file is not a number: the file was not loaded and nothing was changed");
    } catch (const EXmlConvertError& e) {
        throw TKeltoWarning(std::string(e.what()) + ": the file was not loaded and nothing was changed");
    }
}

std::unique_ptr<TProject> TKeltoXML::BuildAndStoreProject(const std::string& path, bool addrevision) {
    // (a) Build and check everything in memory.
    Load(path);

    // Both elements are required here, so the Read calls for the project and the revision below
    // cannot return null.
    pugi::xml_node pnode = ChildCI(Root(), "Project");
    pugi::xml_node rnode = pnode ? ChildCI(pnode, "Revision") : pugi::xml_node();
    if (!pnode || !rnode) throw TKeltoWarning(kInvalidFile);

    pugi::xml_node found;
    std::unique_ptr<TProject> prj = Read<TProject>(Root(), found);
    std::unique_ptr<TRevision> rev = Read<TRevision>(pnode, found);
    // The file's standard counts only by its code: the project is pointed at the global standard
    // with the same code, and when none matches, SetStandard is not called.
    if (std::unique_ptr<TStandard> std = Read<TStandard>(pnode, found)) {
        for (const auto& s : SRWGlobalData().Standards()) {
            if (s->Code() == std->Code()) {
                prj->SetStandard(s.get());
                break;
            }
        }
    }

    std::vector<pugi::xml_node> wallNodes;
    pugi::xml_node wallsNode = ChildCI(rnode, "Walls");
    // ReadList fills wallNodes index for index with the walls, so the loop below walks walls and
    // elements together; the count is checked only after every wall has been built.
    ReadList<TWall>(rnode, rev->Walls(), wallNodes);
    CheckCount(wallNodes.size(), wallsNode, kWalls);
    for (std::size_t w = 0; w < rev->Walls().size(); ++w) ReadWall(*rev->Walls()[w], wallNodes[w], *prj);

    // (b) Store all of it, or nothing.
    StoreProject(*prj, std::move(rev), path, addrevision);
    return prj;
}

void TKeltoXML::ReadWall(TWall& wall, pugi::xml_node wnode, const TProject& prj) {
    // The wall's own columns are bounded before its children are read; the result is applied only
    // once the panels exist.
    const bool searchBroughtDown = CheckLimits(wall, wnode);
    ReadWallCriteria(wall, wnode, prj);
    ReadWallUnit(wall, wnode);
    std::vector<pugi::xml_node> nodes;
    ReadList<TWallSoil>(wnode, wall.WallSoils(), nodes);
    for (const auto& s : wall.WallSoils()) s->SetWall(&wall);
    // nodes now holds the reinforcement elements, index for index with the list, and is reused for
    // each list that follows.
    ReadList<TWallReinforcement>(wnode, wall.WallReinforcements(), nodes);
    // Older builds wrote the strength under other names.
    for (std::size_t i = 0; i < wall.WallReinforcements().size(); ++i) {
        TWallReinforcement& wr = *wall.WallReinforcements()[i];
        wr.SetWall(&wall);
        pugi::xml_node rn = nodes[i];
        pugi::xml_node tensile = ChildCI(rn, "tensilestrength");
        // The four legacy names are read only when tensilestrength is present, and each one
        // present overrides what ReadFields assigned from the current columns.
        if (!tensile) continue;
        LegacyFloat(rn, "tensilestrength", &TWallReinforcement::SetTult, wr);
        LegacyFloat(rn, "tlot", &TWallReinforcement::SetaaTlot, wr);
        LegacyFloat(rn, "AlphaCorrection", &TWallReinforcement::SetaaAlphaCorrection, wr);
        LegacyFloat(rn, "CreepReduction", &TWallReinforcement::SetaaCreepReduction, wr);
    }
    ReadList<TStation>(wnode, wall.Stations(), nodes);
    // The count check follows the read, so an oversized list is refused after it has been built in
    // memory but before anything is stored.
    CheckCount(nodes.size(), ChildCI(wnode, "Stations"), kStations);
    for (const auto& s : wall.Stations()) s->SetWall(&wall);
    ReadList<TMarker>(wnode, wall.Markers(), nodes);
    CheckCount(nodes.size(), ChildCI(wnode, "Markers"), kMarkers);
    for (const auto& m : wall.Markers()) m->SetWall(&wall);

    ReadWallPanels(wall, wnode);
    // A lowered wall radius-point count makes every panel of the wall pending, whatever status the
    // file gave it.
    if (searchBroughtDown)
        for (const auto& panel : wall.WallPanels()) panel->SetStatus(PanelPending);
    // A verdict judged on a value no field takes today (an older build's
    // range, a hand-edited file) is none: the panel waits for an analysis.
    if (const TStandard* standard = prj.Standard())
        for (const auto& panel : wall.WallPanels())
            if (panel->Status() != PanelPending && StoredPanelRefusal(*panel, standard->Code()))
                panel->SetStatus(PanelPending);
}

// Each criterion is linked to the standard's criterion whose OID equals its CriteriaRef. With no
// standard or no match it stays unlinked, and with several matches the last one is kept.
void TKeltoXML::ReadWallCriteria(TWall& wall, pugi::xml_node wnode, const TProject& prj) {
    std::vector<pugi::xml_node> nodes;
    TWallCriteriaList criteria;
    TObjectList<TWallCriteria> read;
    ReadList<TWallCriteria>(wnode, read, nodes);
    for (auto& c : read) {
        // Ownership moves from the read list into a shared pointer, since the wall's criteria list
        // holds shared ones.
        std::shared_ptr<TWallCriteria> shared(c.release());
        if (const TStandard* s = prj.Standard())
            for (const auto& cri : s->Criterias())
                if (cri->OID() == shared->CriteriaRef()) shared->SetCriteria(cri);
        shared->SetWall(&wall);
        criteria.push_back(std::move(shared));
    }
    // The wall's list is replaced whole, after every member is linked to it.
    wall.WallCriterias() = std::move(criteria);
}

void TKeltoXML::ReadWallUnit(TWall& wall, pugi::xml_node wnode) {
    std::vector<pugi::xml_node> nodes;
    pugi::xml_node unode;
    // The SRW panel types are attached to the unit before it is moved into the wall.
    if (std::unique_ptr<TWallSRWUnit> unit = Read<TWallSRWUnit>(wnode, unode)) {
        TObjectList<TWallSRWPanel> types;
        ReadList<TWallSRWPanel>(unode, types, nodes);
        for (auto& t : types) {
            t->SetWallSRWUnit(unit.get());
            unit->WallSRWPanels().Add(std::move(t));
        }
        // Taken as read: the columns the assignment rule would fill
        // (base width, thickness) keep the file's values.
        TFieldList fields;
        wall.GetFieldList(fields);
        std::vector<TIOValue> values;
        // Every field value is taken before SetWallSRWUnit; fields and values line up by index.
        for (const TIOField* f : fields) values.push_back(f->Value());
        wall.SetWallSRWUnit(std::move(unit));
        // Only WallSRWUnitRef keeps the value SetWallSRWUnit gave it.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (std::string_view(fields[i]->Name()) != "WallSRWUnitRef") fields[i]->SetValue(values[i]);
    }
}

void TKeltoXML::ReadWallPanels(TWall& wall, pugi::xml_node wnode) {
    std::vector<pugi::xml_node> nodes;
    std::vector<pugi::xml_node> panelNodes;
    ReadList<TWallPanel>(wnode, wall.WallPanels(), panelNodes);
    // The panel count is refused against the WallPanels container only after all panels are read.
    CheckCount(panelNodes.size(), ChildCI(wnode, "WallPanels"), kPanels);
    for (std::size_t p = 0; p < wall.WallPanels().size(); ++p) {
        TWallPanel& panel = *wall.WallPanels()[p];
        pugi::xml_node pn = panelNodes[p];
        // A lowered panel search count makes that panel pending.
        if (CheckLimits(panel, pn)) panel.SetStatus(PanelPending);
        panel.SetWall(&wall);
        ReadList<TCourse>(pn, panel.Courses(), nodes);
        CheckCount(nodes.size(), ChildCI(pn, "Courses"), kCourses);
        for (std::size_t c = 0; c < panel.Courses().size(); ++c) {
            // Each course is bounded against its own element; whether anything was lowered is not
            // used for courses or layers.
            CheckLimits(*panel.Courses()[c], nodes[c]);
            panel.Courses()[c]->SetWallPanel(&panel);
        }
        ReadList<TLayer>(pn, panel.Layers(), nodes);
        CheckCount(nodes.size(), ChildCI(pn, "Layers"), kLayers);
        for (std::size_t l = 0; l < panel.Layers().size(); ++l) {
            TLayer& layer = *panel.Layers()[l];
            CheckLimits(layer, nodes[l]);
            layer.SetWallPanel(&panel);
            // ReadWall reads the reinforcements before the panels, so they are present here. The
            // first reinforcement of this wall with the referenced OID is linked; with none, the
            // layer stays unlinked.
            const std::string ref = layer.WallReinforcementRef();
            for (const auto& wr : wall.WallReinforcements())
                if (wr->OID() == ref) {
                    layer.SetWallReinforcement(wr.get());
                    break;
                }
            // The raw column, before any getter resolves it. Only block
            // layers are placed by course number at 0; the wire, bag and
            // gabion layouts put their lowest layer at the panel bottom.
            const TWallSRWUnit* unit = wall.WallSRWUnit();
            // For example, course 4 of a block unit 0.2 high gets elevation 0.8. A stored non-zero
            // elevation, or any other unit type, is left as stored.
            if (layer.StoredElevation() == 0.0 && unit && unit->UnitType() == utBlock)
                layer.SetElevation(layer.Course() * unit->Height());
        }
        // Sorted only after every elevation is set, so computed elevations take their place in the
        // order.
        panel.SortLayers();
    }
}

void TKeltoXML::StoreProject(TProject& prj, std::unique_ptr<TRevision> rev, const std::string& path, bool addrevision) {
    // A failure names what was being stored and the file, beside the
    // database's own text.
    std::string storing = "the project";
    try {
        // Everything up to Commit runs inside this transaction; an exception before it skips the
        // commit and is rethrown with the step and path.
        TTransaction transaction(*IOMgr);
        const std::unique_ptr<TProject> stored = IOMgr->QueryGuid<TProject>(prj.OID());
        // Taken before rev is moved into the project's list, which owns it from then on.
        TRevision* revision = rev.get();
        // With addrevision and a stored project of the same OID, the project is marked as in the
        // database and modified. Its revision gets one past the highest stored number: stored
        // revisions 1, 2 and 4 give 5.
        if (stored && addrevision) {
            prj.SetInDB(true);
            prj.SetModified(true);
            TRevision::LoadList(&prj, prj.Revisions());
            std::int32_t highest = 0;
            for (const auto& r : prj.Revisions()) highest = std::max(highest, r->Revision());
            rev->SetRevision(highest + 1);
        } else {
            // Otherwise, a project already stored under the file's OID gets a new one so both rows
            // can exist; the revision is numbered 1.
            if (stored) prj.SetOID(NewID());
            rev->SetRevision(1);
        }
        rev->SetProject(&prj);
        prj.Revisions().Add(std::move(rev));
        prj.SetActiveRevision(revision);
        // Only when the file's project is already stored does every object under the revision get
        // a new OID; a project not yet stored keeps the file's OIDs.
        if (stored) RenewOIDs(*revision);
        // New rows are inserted by their flag alone; left unmodified, the
        // revision keeps the file's dates instead of taking the load time.
        revision->SetModified(false);

        storing = "the " + prj.Describe() + " with its walls";
        // The project is saved before its walls, and each wall before its reinforcements,
        // stations, markers and panels.
        prj.Save();
        for (const auto& wall : revision->Walls()) {
            const std::string of = " of " + wall->Describe();
            storing = wall->Describe();
            wall->Save();
            storing = "the reinforcements" + of;
            wall->SaveReinforcements();
            storing = "the stations" + of;
            wall->SaveStations();
            storing = "the markers" + of;
            wall->SaveMarkers();
            storing = "the panels" + of;
            wall->SavePanels();
        }
        transaction.Commit();
    } catch (const EDatabaseError& e) {
        // The database error keeps its table and code; only its message gains the step and the
        // path.
        throw EDatabaseError(StoreFailure(storing, path, e.Message()), e.Table(), e.Code());
    } catch (const TKeltoException& e) {
        throw TKeltoException(StoreFailure(storing, path, e.what()));
    }
}

void TKeltoXML::RenewOIDs(TRevision& rev) {
    // Each object gets a new OID first, and its children are then detached and reattached, so
    // every reattachment happens after the parent's OID has changed.
    rev.SetOID(NewID());
    TProject* prj = rev.Project();
    rev.SetProject(nullptr);
    rev.SetProject(prj);
    for (const auto& wall : rev.Walls()) {
        wall->SetOID(NewID());
        wall->SetRevision(nullptr);
        wall->SetRevision(&rev);
        if (TWallSRWUnit* unit = wall->WallSRWUnit()) {
            unit->SetOID(NewID());
            // The wall's reference follows, or the copy would share the
            // original's unit row.
            wall->RelinkWallSRWUnit();
            for (const auto& t : unit->WallSRWPanels()) {
                t->SetOID(NewID());
                t->SetWallSRWUnit(nullptr);
                t->SetWallSRWUnit(unit);
            }
        }
        for (const auto& c : wall->WallCriterias()) {
            c->SetOID(NewID());
            c->SetWall(nullptr);
            c->SetWall(wall.get());
        }
        for (const auto& s : wall->WallSoils()) {
            s->SetOID(NewID());
            s->SetWall(nullptr);
            s->SetWall(wall.get());
        }
        for (const auto& s : wall->Stations()) {
            s->SetOID(NewID());
            s->SetWall(nullptr);
            s->SetWall(wall.get());
        }
        for (const auto& m : wall->Markers()) {
            m->SetOID(NewID());
            m->SetWall(nullptr);
            m->SetWall(wall.get());
        }
        // Reinforcements are renewed before the panels, so a layer's re-set reinforcement already
        // carries its new OID.
        for (const auto& r : wall->WallReinforcements()) {
            r->SetOID(NewID());
            r->SetWall(nullptr);
            r->SetWall(wall.get());
        }
        for (const auto& panel : wall->WallPanels()) {
            panel->SetOID(NewID());
            panel->SetWall(nullptr);
            panel->SetWall(wall.get());
            for (const auto& c : panel->Courses()) {
                c->SetOID(NewID());
                c->SetWallPanel(nullptr);
                c->SetWallPanel(panel.get());
            }
            for (const auto& l : panel->Layers()) {
                l->SetOID(NewID());
                l->SetWallPanel(nullptr);
                l->SetWallPanel(panel.get());
                TWallReinforcement* wr = l->WallReinforcement();
                l->SetWallReinforcement(nullptr);
                l->SetWallReinforcement(wr);
            }
        }
    }
}

} // namespace kelto
