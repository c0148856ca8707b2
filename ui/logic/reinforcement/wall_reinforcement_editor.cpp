/*
 * Holds the reinforcement page's rules as free functions and one editor object. Static field
 * tables tie each standard's group, the connection envelope and the shear fields to getter and
 * setter member pointers of the wall's product, so reading, judging and writing each go through
 * one loop per table. Load gives the editor a wall and a standard code and finds the catalogue
 * unit matching the wall's facing unit; the catalogue queries and every edit depend on that state.
 * Every edit runs through InOneStore, which stores the products, the wall and the panels made
 * stale as one unit and reads them back if the store fails. Store checks all three value rows
 * (unread numbers, then ranges, then the envelope and shear pair) before writing any of them.
 */
#include "ui/logic/reinforcement/wall_reinforcement_editor.h"

#include <algorithm>
#include <cctype>

#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/connection.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

using W = TBaseWallReinforcement;

// Each row holds the page name, the caption, the accessors, the unit kind and whether the LTDS
// takes it; rows of different standards that share a getter, such as Tult or Creep, read and write
// the same member of the product.
const std::vector<TWallReinField> kNcma{
    {"ncTult", "Tult", &W::Tult, &W::SetTult, mcper, true},
    {"ncRFcr", "RFcr", &W::Creep, &W::SetCreep, mcnop, true},
    {"ncRFd", "RFd", &W::Durability, &W::SetDurability, mcnop, true},
    {"ncRFid", "RFid", &W::InstallDamage, &W::SetInstallDamage, mcnop, true},
    {"ncCds", "Cds", &W::SlidingCoeff, &W::SetSlidingCoeff, mcnop, true},
    {"ncCi", "Ci", &W::PulloutCoeff, &W::SetPulloutCoeff, mcnop, true},
};
// The four Tlot and reduction rows are outside the LTDS, so LTDS can give a value while they are
// still blank.
const std::vector<TWallReinField> kAashto{
    {"aaTult", "Tult", &W::Tult, &W::SetTult, mcper, true},
    {"aaRFcr", "RFcr", &W::Creep, &W::SetCreep, mcnop, true},
    {"aaRFd", "RFd", &W::Durability, &W::SetDurability, mcnop, true},
    {"aaRFid", "RFid", &W::InstallDamage, &W::SetInstallDamage, mcnop, true},
    {"aaCds", "Cds", &W::SlidingCoeff, &W::SetSlidingCoeff, mcnop, true},
    {"aaCi", "Ci", &W::PulloutCoeff, &W::SetPulloutCoeff, mcnop, true},
    {"aaTlot", "Tlot", &W::aaTlot, &W::SetaaTlot, mcper, false},
    {"aaTlotReduction", "Tlot Reduction", &W::aaTlotReduction, &W::SetaaTlotReduction, mcnop, false},
    {"aaCreepReduction", "Creep Reduct. at Conn.", &W::aaCreepReduction, &W::SetaaCreepReduction, mcnop, false},
    {"aaAlphaCorrection", "Alpha Correction", &W::aaAlphaCorrection, &W::SetaaAlphaCorrection, mcnop, false},
};
const std::vector<TWallReinField> kBs{
    {"bsTult", "Tult", &W::Tult, &W::SetTult, mcper, true},
    {"bsfs", "fs", &W::bsfs, &W::Setbsfs, mcnop, true},
    {"bsRFcr", "RFcr", &W::Creep, &W::SetCreep, mcnop, true},
    {"bsRFch", "RFch", &W::Durability, &W::SetDurability, mcnop, true},
    {"bsRFw", "RFw", &W::bsRFw, &W::SetbsRFw, mcnop, true},
    {"bsRFid", "RFid", &W::InstallDamage, &W::SetInstallDamage, mcnop, true},
    {"bsCds", "Cds", &W::SlidingCoeff, &W::SetSlidingCoeff, mcnop, true},
    {"bsCi", "Ci", &W::PulloutCoeff, &W::SetPulloutCoeff, mcnop, true},
};
// φri, kslide and kpull reuse the install-damage and coefficient accessors of the other standards;
// the slide, pull and connection factors do not feed the LTDS.
const std::vector<TWallReinField> kAs{
    {"auTult", "Tult", &W::Tult, &W::SetTult, mcper, true},
    {"auphiup", "φup", &W::auphiup, &W::Setauphiup, mcnop, true},
    {"auphirc", "φrc", &W::auphirc, &W::Setauphirc, mcnop, true},
    {"auphiue", "φue", &W::auphiue, &W::Setauphiue, mcnop, true},
    {"auphirt", "φrt", &W::auphirt, &W::Setauphirt, mcnop, true},
    {"auphirs", "φrs", &W::auphirs, &W::Setauphirs, mcnop, true},
    {"auphirst", "φrst", &W::auphirst, &W::Setauphirst, mcnop, true},
    {"auphiud", "φud", &W::auphiud, &W::Setauphiud, mcnop, true},
    {"auphislide", "φslide", &W::auphislide, &W::Setauphislide, mcnop, false},
    {"auphiupull1", "φpull1", &W::auphiupull1, &W::Setauphiupull1, mcnop, false},
    {"auphiupull2", "φpull2", &W::auphiupull2, &W::Setauphiupull2, mcnop, false},
    {"auphiuconn", "φuconn", &W::auphiuconn, &W::Setauphiuconn, mcnop, false},
    {"auphiri", "φri", &W::InstallDamage, &W::SetInstallDamage, mcnop, true},
    {"aukslide", "kslide", &W::SlidingCoeff, &W::SetSlidingCoeff, mcnop, true},
    {"aukpull", "kpull", &W::PulloutCoeff, &W::SetPulloutCoeff, mcnop, true},
};
// Returned for an unknown code, so callers can loop over it and LTDS gives nothing.
const std::vector<TWallReinField> kNone;

// Sort key for Available; an unknown code gives 0 for every product, so all compare equal.
double CatalogueTult(const TReinforcement& r, std::string_view code) {
    if (code == "NCMA3") return r.ncTult();
    if (code == "AASHTO") return r.aaTult();
    if (code == "BS8006") return r.bsTult();
    if (code == "AS4678") return r.auTult();
    return 0;
}

// The supplier is not compared here; callers that need it compare it themselves.
bool SameProduct(const TBaseWallReinforcement& wr, const TReinforcement& r) {
    return wr.Name() == r.Name() && wr.VersionDate() == r.VersionDate();
}

// Writes values into wr through fields; true when a value changed.
bool Assign(TWallReinforcement& wr, const std::vector<TWallReinField>& fields, const TFieldValues& values) {
    bool changed = false;
    // Fields and values are paired by position up to the shorter list; a missing value writes 0,
    // though Store calls this only after Unread found every value present.
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        const double v = values[i].value_or(0.0);
        // An equal value is skipped, so an unchanged row reports no change and causes no save.
        if ((wr.*fields[i].Get)() == v) continue;
        (wr.*fields[i].Set)(v);
        changed = true;
    }
    return changed;
}

// The row of the range a field's value is judged by: "rein." and the
// field's name, without the page's "Rein" prefix, in lower case for the
// connection and shear fields.
const TInputRange* RangeOf(const TWallReinField& field) {
    // The exact name is tried first, as for group rows ("ncTult" is looked up as "rein.ncTult");
    // otherwise "ReinShearCapacity" falls back to "rein.shearcapacity" and "MinConnectCapacity" to
    // "rein.minconnectcapacity".
    if (const TInputRange* r = FindInputRange("rein." + std::string(field.Name))) return r;
    std::string name = field.Name;
    if (name.rfind("Rein", 0) == 0) name.erase(0, 4);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return FindInputRange("rein." + name);
}

// The refusal of the first value the user changed outside its range, or
// none. A value as wr holds it (from a file, or stored before its range
// was set) is not judged here: the page shows it marked, it can be typed
// over, and the engines refuse it until it is; judging it would refuse
// every other field of the product with its words.
std::optional<std::string> Refusal(const TBaseWallReinforcement& wr, const std::vector<TWallReinField>& fields,
                                   const TFieldValues& values) {
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        // The first changed value its range refuses ends the loop, so later fields are not judged.
        if (values[i] && *values[i] == (wr.*fields[i].Get)()) continue;
        if (const TInputRange* range = RangeOf(fields[i]))
            if (auto refusal = InputRefusal(*range, values[i].value_or(0.0))) return refusal;
    }
    return std::nullopt;
}

// The value typed into the field named name, or what wr holds when the
// list has no such field.
double Typed(const TWallReinforcement& wr, const std::vector<TWallReinField>& fields, const TFieldValues& values,
             std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (std::string_view(fields[i].Name) == name)
            return i < values.size() && values[i] ? *values[i] : (wr.*fields[i].Get)();
    return 0;
}

// A connection envelope folding back, or a maximum shear typed below the
// initial one, judged only where a value of the pair differs from what wr
// holds, so that a pair from an older file leaves the page free to mend it.
std::optional<std::string> EnvelopeOrShearRefusal(const TWallReinforcement& wr, const TFieldValues& connection,
                                                  const TFieldValues& shear) {
    const auto& c = ReinConnectionFields();
    // Both envelopes list their points in the same order: min, capacity, max, load 1, load 2.
    const TConnectionEnvelope stored{wr.MinConnectCapacity(), wr.ConnectCapacity(), wr.MaxConnectCapacity(),
                                     wr.LoadIP1(), wr.LoadIP2()};
    const TConnectionEnvelope typed{Typed(wr, c, connection, "MinConnectCapacity"),
                                    Typed(wr, c, connection, "ConnectCapacity"),
                                    Typed(wr, c, connection, "MaxConnectCapacity"), Typed(wr, c, connection, "LoadIP1"),
                                    Typed(wr, c, connection, "LoadIP2")};
    // A refused envelope stops here, before the shear pair is looked at.
    if (auto refusal = EnvelopeRefusal(typed, &stored)) return std::move(refusal->Text);
    const auto& s = ReinShearFields();
    const double max = Typed(wr, s, shear, "ReinMaxShearCapacity"), min = Typed(wr, s, shear, "ReinShearCapacity");
    // An unchanged shear pair passes unjudged whatever its values; changing either value sends
    // both to MaxBelowMinRefusal.
    if (max == wr.MaxShearCapacity() && min == wr.ShearCapacity()) return std::nullopt;
    return MaxBelowMinRefusal("rein.maxshearcapacity", max, "rein.shearcapacity", min);
}

// The first field without a number (of those the LTDS takes, with
// ltdsOnly), or none.
const TWallReinField* Unread(const std::vector<TWallReinField>& fields, const TFieldValues& values, bool ltdsOnly) {
    // With ltdsOnly false every field must read; a value row shorter than the fields counts its
    // missing tail as unread.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if ((!ltdsOnly || fields[i].Ltds) && (i >= values.size() || !values[i])) return &fields[i];
    return nullptr;
}

} // namespace

std::optional<std::string> ReinFieldRefusal(const TWallReinField& field, double value) {
    const TInputRange* range = RangeOf(field);
    // A field without a range row takes any value.
    return range ? InputRefusal(*range, value) : std::nullopt;
}

std::optional<TReinFieldMark> EnvelopeMark(const TBaseWallReinforcement& wr) {
    // The stored envelope is judged with no stored copy beside it, so a shape out of order is
    // marked even if no one typed it.
    std::optional<TEnvelopeRefusal> refusal = EnvelopeRefusal(
        {wr.MinConnectCapacity(), wr.ConnectCapacity(), wr.MaxConnectCapacity(), wr.LoadIP1(), wr.LoadIP2()});
    if (!refusal) return std::nullopt;
    // Each of the five points sets the name below; the first value only covers a point outside
    // them.
    const char* name = "MinConnectCapacity";
    switch (refusal->Point) {
    case TEnvelopePoint::Min: name = "MinConnectCapacity"; break;
    case TEnvelopePoint::Capacity: name = "ConnectCapacity"; break;
    case TEnvelopePoint::Max: name = "MaxConnectCapacity"; break;
    case TEnvelopePoint::Load1: name = "LoadIP1"; break;
    case TEnvelopePoint::Load2: name = "LoadIP2"; break;
    }
    return TReinFieldMark{name, std::move(refusal->Text)};
}

const std::vector<std::string>& ReinStandardCodes() {
    // Function-local statics are built on first call and returned by reference, so these lists
    // live as long as the program.
    static const std::vector<std::string> codes{"NCMA3", "AASHTO", "BS8006", "AS4678"};
    return codes;
}

std::string ReinGroupCaption(std::string_view code) {
    if (code == "NCMA3") return "NCMA";
    if (code == "AASHTO") return "AASHTO";
    if (code == "BS8006") return "BS 8006";
    if (code == "AS4678") return "Australian Standard";
    return "";
}

const std::vector<TWallReinField>& ReinGroupFields(std::string_view code) {
    if (code == "NCMA3") return kNcma;
    if (code == "AASHTO") return kAashto;
    if (code == "BS8006") return kBs;
    if (code == "AS4678") return kAs;
    return kNone;
}

const std::vector<TWallReinField>& ReinConnectionFields() {
    // EnvelopeOrShearRefusal and EnvelopeMark look these entries up by name, so renaming one means
    // changing those names too.
    static const std::vector<TWallReinField> fields{
        {"MinConnectCapacity", "Min. Connection Capacity", &W::MinConnectCapacity, &W::SetMinConnectCapacity, mcper,
         false},
        {"LoadIP1", "Normal Load (IP-1)", &W::LoadIP1, &W::SetLoadIP1, mcper, false},
        {"LoadIP2", "Normal Load (IP-2)", &W::LoadIP2, &W::SetLoadIP2, mcper, false},
        {"ConnectCapacity", "Conn. Capacity (IP-1)", &W::ConnectCapacity, &W::SetConnectCapacity, mcper, false},
        {"MaxConnectCapacity", "Max. Conn Capacity (IP-2)", &W::MaxConnectCapacity, &W::SetMaxConnectCapacity, mcper,
         false},
    };
    return fields;
}

const std::vector<TWallReinField>& ReinShearFields() {
    // The initial and maximum shear are looked up by name in EnvelopeOrShearRefusal; the angle is
    // judged by its range only.
    static const std::vector<TWallReinField> fields{
        {"ReinShearCapacity", "Initial Shear", &W::ShearCapacity, &W::SetShearCapacity, mcper, false},
        {"ReinShearAngle", "Shear Angle", &W::ShearAngle, &W::SetShearAngle, mcdeg, false},
        {"ReinMaxShearCapacity", "Maximum Shear", &W::MaxShearCapacity, &W::SetMaxShearCapacity, mcper, false},
    };
    return fields;
}

// The editor owns the scratch product, and LTDS writes only its Ltds fields on each call.
TWallReinforcementEditor::TWallReinforcementEditor() : FScratch(std::make_unique<TWallReinforcement>()) {}

void TWallReinforcementEditor::Load(TWall* wall, std::string code) {
    FWall = wall;
    FCode = std::move(code);
    // The unit is reset first; with no wall, no wall unit or no global data it stays null.
    FSRW = nullptr;
    const TWallSRWUnit* unit = wall ? wall->WallSRWUnit() : nullptr;
    if (!unit || !HasSRWGlobalData()) return;
    // The first catalogue unit with the same supplier and name is taken.
    for (const auto& srw : SRWGlobalData().SRWUnits())
        if (srw->Supplier() == unit->Supplier() && srw->Name() == unit->Name()) {
            FSRW = srw.get();
            break;
        }
}

bool TWallReinforcementEditor::Usable(const TReinforcement& rein) const {
    // With no wall unit nothing is usable; a unit other than a block takes any product, while a
    // block needs a connection between the product and the unit found by Load.
    const TWallSRWUnit* unit = FWall ? FWall->WallSRWUnit() : nullptr;
    if (!unit) return false;
    if (unit->UnitType() != utBlock) return true;
    return TConnection::ConnectionExists(&rein, FSRW);
}

std::vector<std::string> TWallReinforcementEditor::Suppliers() const {
    std::vector<std::string> suppliers;
    if (!HasSRWGlobalData()) return suppliers;
    // A linear search keeps each supplier once, at the place it first appears.
    for (const auto& r : SRWGlobalData().Reinforcements())
        if (Usable(*r) && std::find(suppliers.begin(), suppliers.end(), r->Supplier()) == suppliers.end())
            suppliers.push_back(r->Supplier());
    return suppliers;
}

std::vector<TReinforcement*> TWallReinforcementEditor::Available(std::string_view supplier) const {
    std::vector<TReinforcement*> list;
    if (!HasSRWGlobalData()) return list;
    auto& catalogue = SRWGlobalData().Reinforcements();
    // The code is copied so the comparator captures a local string; the sort reorders the shared
    // catalogue itself, which the other catalogue walks then see in that order.
    const std::string code = FCode;
    catalogue.Sort([&code](const TReinforcement& a, const TReinforcement& b) {
        return CatalogueTult(a, code) < CatalogueTult(b, code);
    });
    for (const auto& r : catalogue)
        if (r->Supplier() == supplier && Usable(*r)) list.push_back(r.get());
    return list;
}

TReinforcement* TWallReinforcementEditor::CatalogueEntry(const TWallReinforcement& wr) const {
    if (!HasSRWGlobalData()) return nullptr;
    // A match needs the supplier, name and version date, and the wall's unit must be able to use
    // the product; otherwise null, and SetSoilCategory does nothing.
    for (const auto& r : SRWGlobalData().Reinforcements())
        if (r->Supplier() == wr.Supplier() && SameProduct(wr, *r) && Usable(*r)) return r.get();
    return nullptr;
}

namespace {

// The panels with a layer of one of the products; changed is read when
// the predicate is, and must outlive it.
std::function<bool(const TWallPanel&)> UsingAny(const std::vector<const TWallReinforcement*>& changed) {
    // changed is captured by reference, so products pushed into it after the predicate is built,
    // as SetUseAtBase and ApplyMultiCreep do inside work, are seen when the predicate runs.
    return [&changed](const TWallPanel& panel) {
        for (const auto& layer : panel.Layers())
            if (std::find(changed.begin(), changed.end(), layer->WallReinforcement()) != changed.end() ||
                std::any_of(changed.begin(), changed.end(), [&](const TWallReinforcement* wr) {
                    // An empty OID is skipped, so a product without one never matches through an
                    // empty reference.
                    return !wr->OID().empty() && layer->WallReinforcementRef() == wr->OID();
                }))
                return true;
        return false;
    };
}

} // namespace

void TWallReinforcementEditor::InOneStore(const std::function<void()>& work, const std::function<void()>& reread,
                                          const std::vector<const TWallReinforcement*>* stales) {
    // The products, the wall and the stale panels are one store: a failure
    // leaves all of them as stored, so the page never shows a value the
    // database does not hold.
    const auto store = [&] {
        // On failure, the caller's reread runs first and then the wall reloads what it still holds
        // unstored.
        StoreOrReload(*IOMgr, work, [&] {
            if (reread) reread();
            if (FWall) FWall->ReloadUnstored();
        });
    };
    // With a wall and a stales list the store goes through StoreStalingEdit with a predicate
    // picking the panels that use those products; otherwise it runs alone.
    if (FWall && stales)
        StoreStalingEdit(*FWall, store, UsingAny(*stales));
    else
        store();
}

void TWallReinforcementEditor::ClearResultsOf(const std::vector<const TWallReinforcement*>& changed) {
    // Nothing is cleared without a wall or when no product changed.
    if (!FWall || changed.empty()) return;
    ClearStaleResults(*FWall, UsingAny(changed));
}

TWallReinforcement* TWallReinforcementEditor::Add(TReinforcement& rein) {
    if (!FWall) return nullptr;
    // A second copy of the same name and version date is refused, whatever its supplier.
    for (const auto& wr : FWall->WallReinforcements())
        if (SameProduct(*wr, rein)) return nullptr;
    auto copy = std::make_unique<TWallReinforcement>(FWall);
    try {
        // A TKeltoException from either copy step is shown as an error box, and the copy is
        // dropped before it joins the wall.
        copy->CopyFrom(rein);
        copy->CopyFromForSoil(0, rein);
    } catch (const TKeltoException& e) {
        TMessage message;
        message.Kind = TMsgKind::Error;
        message.Beep = TBeep::Error;
        message.Text = e.what();
        Messages.Show(message);
        return nullptr;
    }
    // The copy joins the list before the store, so ApplyMultiCreep sees it and SaveReinforcements
    // includes it.
    TWallReinforcement* added = FWall->WallReinforcements().Add(std::move(copy));
    InOneStore(
        [&] {
            // The wall's current duration and temperature are applied with added as current, which
            // opens a nested InOneStore inside this work.
            ApplyMultiCreep(added, FWall->RFDuration(), FWall->RFTemperature());
            FWall->SaveReinforcements();
        },
        [&] {
            // Never stored: the product leaves the wall's list again.
            if (!added->InDB()) FWall->WallReinforcements().Remove(added);
        });
    return added;
}

bool TWallReinforcementEditor::Remove(TWallReinforcement* wr) {
    if (!FWall || !wr) return false;
    // A product in use needs the user's Yes; any other answer leaves the wall as it was.
    if (FWall->ReinInUse(*wr)) {
        TMessage question;
        question.Kind = TMsgKind::Question;
        question.Text = ReinInUseQuestion;
        question.Buttons = mbYes | mbNo;
        if (Messages.Show(question) != mbYes) return false;
        InOneStore(
            [&] {
                // Layers are taken out of use before the product is marked deleted and saved.
                FWall->RemoveReinFromUse(*wr);
                // Every panel is pending now, but results still held would
                // be shown as if they stood.
                ClearStaleResults(*FWall);
                wr->SetDeleted(true);
                FWall->SaveReinforcements();
            },
            [this, wr] {
                wr->SetDeleted(false);
                // The layers taken out in memory come back from their rows.
                for (const auto& panel : FWall->WallPanels()) panel->Load(TLoadRepairs::Keep);
            });
    } else {
        // An unused product is only marked deleted and saved; the read-back unmarks it.
        wr->SetDeleted(true);
        InOneStore([this] { FWall->SaveReinforcements(); }, [wr] { wr->SetDeleted(false); });
    }
    // The product leaves the wall's list only after InOneStore has returned.
    FWall->WallReinforcements().Remove(wr);
    return true;
}

void TWallReinforcementEditor::SetSoilCategory(TWallReinforcement& wr, int index) {
    TReinforcement* entry = CatalogueEntry(wr);
    // With no catalogue entry, or with the same category, wr is left untouched.
    if (!entry || wr.SoilIndex() == index) return;
    const std::vector<const TWallReinforcement*> changed{&wr};
    InOneStore(
        [&] {
            // The entry's values for index replace wr's, are saved, and the panels using wr lose
            // their results, all in one store with wr listed as stale.
            wr.CopyFromForSoil(index, *entry);
            wr.Save();
            ClearResultsOf(changed);
        },
        {}, &changed);
}

void TWallReinforcementEditor::SetUseAtBase(TWallReinforcement& wr, bool checked) {
    if (!FWall) return;
    std::vector<const TWallReinforcement*> changed;
    InOneStore(
        [&] {
            for (const auto& other : FWall->WallReinforcements()) {
                // With checked, wr is set and every other product cleared; unchecked, only wr is
                // cleared. E.g. A on, then B checked: A goes off, B on, C keeps its flag, and
                // changed holds A and B.
                const bool use = other.get() == &wr ? checked : (checked ? false : other->bsUseAtBase());
                if (other->bsUseAtBase() == use) continue;
                other->SetbsUseAtBase(use);
                changed.push_back(other.get());
            }
            // wr is marked user-modified and all products are saved even when no flag moved.
            wr.SetUserModified(true);
            FWall->SaveReinforcements();
            ClearResultsOf(changed);
        },
        {}, &changed);
}

void TWallReinforcementEditor::ApplyMultiCreep(const TWallReinforcement* current, int years, int temperature) {
    if (!FWall || !current || !current->UseMultiRFcrd()) return;
    // Any duration other than 60 or 120 leaves the wall and its products unchanged.
    if (years != 60 && years != 120) return;
    std::vector<const TWallReinforcement*> changed;
    InOneStore(
        [&] {
            // Only products that have the factors for several lives take them: a
            // product without them would get 0 factors and an unreduced strength.
            for (const auto& wr : FWall->WallReinforcements()) {
                if (!wr->UseMultiRFcrd()) continue;
                double creep = wr->Creep();
                // Temperature 20 or 30 picks the creep of that life, any other keeps the held
                // creep, and durability always follows years. E.g. years 120 and 30°: creep
                // RFcr120Y30C, durability RFd120Y.
                if (temperature == 20) creep = years == 60 ? wr->RFcr60Y20C() : wr->RFcr120Y20C();
                if (temperature == 30) creep = years == 60 ? wr->RFcr60Y30C() : wr->RFcr120Y30C();
                const double durability = years == 60 ? wr->RFd60Y() : wr->RFd120Y();
                if (wr->Creep() == creep && wr->Durability() == durability) continue;
                wr->SetCreep(creep);
                wr->SetDurability(durability);
                changed.push_back(wr.get());
            }
            bool wallChanged = false;
            // The wall always takes the duration but takes a temperature only when it is 20 or 30;
            // the wall row is saved only if one moved, the products always.
            if (FWall->RFDuration() != years) {
                FWall->SetRFDuration(years);
                wallChanged = true;
            }
            if ((temperature == 20 || temperature == 30) && FWall->RFTemperature() != temperature) {
                FWall->SetRFTemperature(temperature);
                wallChanged = true;
            }
            if (wallChanged) FWall->Save();
            FWall->SaveReinforcements();
            ClearResultsOf(changed);
        },
        {}, &changed);
}

bool TWallReinforcementEditor::Store(TWallReinforcement& wr, const TFieldValues& group, const TFieldValues& connection,
                                     const TFieldValues& shear) {
    // The group follows the code given to Load; an unknown code gives no group fields, so the
    // group values are ignored.
    const auto& fields = ReinGroupFields(FCode);
    // Every field of the three groups is read before anything is written.
    for (const auto& [list, values] : {std::pair{&fields, &group}, std::pair{&ReinConnectionFields(), &connection},
                                       std::pair{&ReinShearFields(), &shear}})
        if (const TWallReinField* bad = Unread(*list, *values, false)) {
            // The first unread field, in group, connection, shear order, is named in the refusal.
            Messages.Refuse(InvalidNumberText(bad->Caption));
            return false;
        }
    // A value no engine may take is refused where it is typed, and nothing
    // is stored.
    for (const auto& [list, values] : {std::pair{&fields, &group}, std::pair{&ReinConnectionFields(), &connection},
                                       std::pair{&ReinShearFields(), &shear}})
        if (auto refusal = Refusal(wr, *list, *values)) {
            Messages.Refuse(*refusal);
            return false;
        }
    if (auto refusal = EnvelopeOrShearRefusal(wr, connection, shear)) {
        Messages.Refuse(*refusal);
        return false;
    }
    bool changed = Assign(wr, fields, group);
    // Only a group change marks the product user-modified, and never under AS4678.
    if (changed && FCode != "AS4678") wr.SetUserModified(true);
    // Assign stands before || so it always runs, even when an earlier row already changed.
    changed = Assign(wr, ReinConnectionFields(), connection) || changed;
    changed = Assign(wr, ReinShearFields(), shear) || changed;
    // A value an earlier failure left on screen unstored is stored now, even
    // when the fields equal it.
    if (!changed && !IOMgr->Unstored(wr)) return true;
    // The same list picks the panels for StoreStalingEdit and for ClearResultsOf.
    const std::vector<const TWallReinforcement*> edited{&wr};
    InOneStore(
        [&] {
            wr.Save();
            ClearResultsOf(edited);
        },
        {}, &edited);
    return true;
}

std::optional<double> TWallReinforcementEditor::LTDS(const TFieldValues& group) const {
    const auto& fields = ReinGroupFields(FCode);
    // Every Ltds field must read; fields outside the LTDS, such as the AASHTO Tlot rows, may still
    // be blank.
    if (fields.empty() || !EngineLTDS || Unread(fields, group, true)) return std::nullopt;
    for (std::size_t i = 0; i < fields.size() && i < group.size(); ++i)
        if (fields[i].Ltds) (FScratch.get()->*fields[i].Set)(group[i].value_or(0.0));
    return EngineLTDS(*FScratch);
}

TLoadChart LoadChartGeometry(int width, int height, const TBaseWallReinforcement& wr) {
    TLoadChart chart;
    const double loads = wr.LoadIP1() + wr.LoadIP2();
    // Either 0 would divide by zero below, so the chart has no lines and zero scales.
    if (wr.MaxConnectCapacity() == 0 || loads == 0) return chart;
    chart.Lines = true;
    chart.XScale = width / loads;
    // Integer arithmetic takes three quarters of the height: 200 gives 150, and 201 also 150.
    chart.YScale = (height / 4 * 3) / wr.MaxConnectCapacity();
    // Width 300, loads 10 and 20, max 30, capacity 20, min 10, height 200: XScale 10, YScale 5,
    // IP2 at (200, 50), IP1 at (100, 100), MinY 150.
    chart.IP2X = wr.LoadIP2() * chart.XScale;
    chart.IP2Y = height - wr.MaxConnectCapacity() * chart.YScale;
    chart.IP1X = wr.LoadIP1() * chart.XScale;
    chart.IP1Y = height - wr.ConnectCapacity() * chart.YScale;
    chart.MinY = height - wr.MinConnectCapacity() * chart.YScale;
    return chart;
}

} // namespace kelto::ui
