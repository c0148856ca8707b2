/*
 * Lists the reinforcement properties the dialog edits, tab by tab, in one table built by two
 * macros, and turns texts keyed by property name to and from a TBaseReinforcement. Force fields
 * are read as display numbers and converted from display units; the others are read with
 * StrToFloat. ReinforcementRefusal checks the texts for readability, ReinforcementRangeRefusal
 * checks changed values against the input ranges, and LTDSFor computes four long-term strengths
 * per tab straight from the texts.
 */
#include "ui/logic/catalogue/reinforcement_fields.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "domain/catalogue/input_ranges.h"

#include "ui/logic/catalogue/strict_number.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::ui {

namespace {

using R = TBaseReinforcement;

// The field's Name is the property spelled as written, and its getter and setter are the property
// and Set plus the property, so each listed property needs both members.
#define KELTO_FIELD(tab, row, col, label, prop, kind)                                                                  \
    TReinField { tab, row, col, label, #prop, &R::prop, &R::Set##prop, kind }
// Expands to four fields in the given column, rows 0 to 3 with one per soil class;
// KELTO_CLASS(rtNCMA, 0, "RFid", ncRFid) yields ncRFid1 to ncRFid4.
#define KELTO_CLASS(tab, col, label, prop)                                                                             \
    KELTO_FIELD(tab, 0, col, label, prop##1, mcnop), KELTO_FIELD(tab, 1, col, label, prop##2, mcnop),                  \
        KELTO_FIELD(tab, 2, col, label, prop##3, mcnop), KELTO_FIELD(tab, 3, col, label, prop##4, mcnop)

// Column -1 marks a single factor of the tab; a column of 0 or more marks a per-class row, which
// ReinforcementRefusal labels with its soil class.
const TReinField kFields[] = {
    KELTO_FIELD(rtNCMA, 0, -1, "Tult", ncTult, mcper),
    KELTO_FIELD(rtNCMA, 1, -1, "RFcr", ncRFcr, mcnop),
    KELTO_FIELD(rtNCMA, 2, -1, "RFd", ncRFd, mcnop),
    KELTO_CLASS(rtNCMA, 0, "RFid", ncRFid),
    KELTO_CLASS(rtNCMA, 1, "Cds", ncCds),
    KELTO_CLASS(rtNCMA, 2, "Ci", ncCi),

    KELTO_FIELD(rtAASHTO, 0, -1, "Tult", aaTult, mcper),
    KELTO_FIELD(rtAASHTO, 1, -1, "RFcr", aaRFcr, mcnop),
    KELTO_FIELD(rtAASHTO, 2, -1, "RFd", aaRFd, mcnop),
    KELTO_FIELD(rtAASHTO, 3, -1, "Tlot", aaTlot, mcper),
    KELTO_FIELD(rtAASHTO, 4, -1, "Alpha Correction Factor", aaAlphaCorrection, mcnop),
    KELTO_CLASS(rtAASHTO, 0, "RFid", aaRFid),
    KELTO_CLASS(rtAASHTO, 1, "Cds", aaCds),
    KELTO_CLASS(rtAASHTO, 2, "Ci", aaCi),

    KELTO_FIELD(rtBS8006, 0, -1, "Tult", bsTult, mcper),
    KELTO_FIELD(rtBS8006, 1, -1, "RFcr", bsRFcr, mcnop),
    KELTO_FIELD(rtBS8006, 2, -1, "RFch", bsRFch, mcnop),
    KELTO_FIELD(rtBS8006, 3, -1, "RFw", bsRFw, mcnop),
    KELTO_FIELD(rtBS8006, 4, -1, "fs", bsfs, mcnop),
    KELTO_CLASS(rtBS8006, 0, "RFid", bsRFid),
    KELTO_CLASS(rtBS8006, 1, "Cds", bsCds),
    KELTO_CLASS(rtBS8006, 2, "Ci", bsCi),

    KELTO_FIELD(rtAS4678, 0, -1, "Tult", auTult, mcper),
    KELTO_FIELD(rtAS4678, 1, -1, "φup", auphiup, mcnop),
    KELTO_FIELD(rtAS4678, 2, -1, "φrc", auphirc, mcnop),
    KELTO_FIELD(rtAS4678, 3, -1, "φue", auphiue, mcnop),
    KELTO_FIELD(rtAS4678, 4, -1, "φrt", auphirt, mcnop),
    KELTO_FIELD(rtAS4678, 5, -1, "φrs", auphirs, mcnop),
    KELTO_FIELD(rtAS4678, 6, -1, "φrst", auphirst, mcnop),
    KELTO_FIELD(rtAS4678, 7, -1, "φud", auphiud, mcnop),
    KELTO_FIELD(rtAS4678, 8, -1, "φslide", auphislide, mcnop),
    KELTO_FIELD(rtAS4678, 9, -1, "φpull1", auphiupull1, mcnop),
    KELTO_FIELD(rtAS4678, 10, -1, "φpull2", auphiupull2, mcnop),
    KELTO_FIELD(rtAS4678, 11, -1, "φuconn", auphiuconn, mcnop),
    KELTO_CLASS(rtAS4678, 0, "φri", auphiri),
    KELTO_CLASS(rtAS4678, 1, "kslide", aukslide),
    KELTO_CLASS(rtAS4678, 2, "kpull", aukpull),

    KELTO_FIELD(rtWelvane, 0, -1, "RFcr 60y 20°", RFcr60Y20C, mcnop),
    KELTO_FIELD(rtWelvane, 1, -1, "RFcr 60y 30°", RFcr60Y30C, mcnop),
    KELTO_FIELD(rtWelvane, 2, -1, "RFcr 120y 20°", RFcr120Y20C, mcnop),
    KELTO_FIELD(rtWelvane, 3, -1, "RFcr 120y 30°", RFcr120Y30C, mcnop),
    KELTO_FIELD(rtWelvane, 4, -1, "RFd 60y", RFd60Y, mcnop),
    KELTO_FIELD(rtWelvane, 5, -1, "RFd 120y", RFd120Y, mcnop),
};

#undef KELTO_CLASS
#undef KELTO_FIELD

// A force text that does not parse becomes 0 rather than failing.
double Force(const std::string& text) {
    const std::optional<double> shown = ParseDisplayNumber(text);
    return shown ? FromDisplayUnits(mcper, *shown) : 0.0;
}

// Only force fields go through the display-number parse and unit conversion; every other factor is
// read by StrToFloat as written.
double Read(const TReinField& f, const std::string& text) { return f.Kind == mcper ? Force(text) : StrToFloat(text); }

// A missing key reads as an empty text; the static empty string lets a reference be returned for
// it.
const std::string& Text(const TReinTexts& texts, const std::string& name) {
    static const std::string empty;
    const auto it = texts.find(name);
    return it == texts.end() ? empty : it->second;
}

} // namespace

std::span<const TReinField> ReinforcementFields() { return kFields; }

TReinTexts ReinforcementTexts(const TBaseReinforcement* rein) {
    TReinTexts texts;
    for (const TReinField& f : kFields) texts[f.Name] = FormatMeasure(f.Kind, 2, false, rein ? (rein->*f.Get)() : 0.0);
    return texts;
}

void ApplyReinforcementTexts(TBaseReinforcement& rein, const TReinTexts& texts) {
    std::vector<double> values;
    // Values are read in table order and then set in the same order, with i pairing each value
    // with its field.
    for (const TReinField& f : kFields) values.push_back(Read(f, Text(texts, f.Name)));
    std::size_t i = 0;
    for (const TReinField& f : kFields) (rein.*f.Set)(values[i++]);
}

std::optional<TReinRefusal> ReinforcementRefusal(const TReinTexts& texts) {
    for (const TReinField& f : kFields) {
        // The tab's name is appended to every refusal, so it tells which tab holds the field.
        std::string where = std::string(" (") + kReinTabNames[f.Tab] + ")";
        const std::optional<double> shown = ParseDisplayNumber(Text(texts, f.Name));
        // Force fields, each Tult and also aaTlot, are checked against the rein.tult range; the
        // other fields here only need to parse.
        if (f.Kind == mcper) {
            // A cleared or mistyped Tult is refused, never stored as 0.
            const double value = shown ? FromDisplayUnits(f.Kind, *shown) : std::nan("");
            if (auto text = InputRefusal("rein.tult", value)) return TReinRefusal{f.Name, *text + where};
        } else if (!shown) {
            // Per-class fields add their soil class, so RFid in row 1 reads as RFid for the second
            // entry of kSoilClasses.
            const std::string label =
                f.Column >= 0 ? std::string(f.Label) + " for " + kSoilClasses[f.Row] : std::string(f.Label);
            return TReinRefusal{f.Name, InvalidNumberText(label + where)};
        }
    }
    return std::nullopt;
}

// Keeps only the text of the range refusal and drops the field name.
std::optional<std::string> ReinforcementRefusal(const TBaseReinforcement* stored, const TReinTexts& texts) {
    if (auto refusal = ReinforcementRangeRefusal(stored, texts)) return std::move(refusal->Text);
    return std::nullopt;
}

std::optional<TReinRefusal> ReinforcementRangeRefusal(const TBaseReinforcement* stored, const TReinTexts& texts) {
    for (const TReinField& f : kFields) {
        // A class field ("ncRFid2") has the range of the factor it stands for.
        std::string key = std::string("rein.") + f.Name;
        while (!key.empty() && std::isdigit(static_cast<unsigned char>(key.back()))) key.pop_back();
        // A field with no range row is not range-checked.
        const TInputRange* range = FindInputRange(key);
        if (!range) continue;
        const double value = Read(f, Text(texts, f.Name));
        // Only a value that differs from the stored one is checked, so an unchanged value passes
        // whatever its range; with no stored reinforcement the comparison is against 0.
        if (value == (stored ? (stored->*f.Get)() : 0.0)) continue;
        if (auto refusal = InputRefusal(*range, value)) return TReinRefusal{f.Name, std::move(*refusal)};
    }
    return std::nullopt;
}

// Each of the four entries belongs to one soil class and is read from the texts, not from a stored
// reinforcement.
std::optional<std::array<double, 4>> LTDSFor(TReinTab tab, const TReinTexts& texts) {
    auto factor = [&texts](const std::string& name) { return StrToFloat(Text(texts, name)); };
    std::array<double, 4> ltds{};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        switch (tab) {
        case rtNCMA:
        case rtAASHTO: {
            const std::string p = tab == rtNCMA ? "nc" : "aa";
            const double tult = Force(Text(texts, p + "Tult"));
            const double product = factor(p + "RFid" + n) * factor(p + "RFcr") * factor(p + "RFd");
            // A zero product leaves Tult undivided; for example Tult 100 with RFid 1.1, RFcr 2 and
            // RFd 1.25 gives 100 / 2.75, about 36.4.
            ltds[i] = product == 0 ? tult : tult / product;
            break;
        }
        case rtBS8006: {
            const double tult = Force(Text(texts, "bsTult"));
            const double rfid = factor("bsRFid" + n);
            // BS 8006 divides only by the class's RFid.
            ltds[i] = rfid == 0 ? tult : tult / rfid;
            break;
        }
        case rtAS4678: {
            const double tult = Force(Text(texts, "auTult"));
            const double phiri = factor("auphiri" + n);
            // AS 4678 multiplies Tult by the factors instead of dividing; a zero φri for the class
            // leaves Tult as it is, whatever the other factors.
            ltds[i] = phiri == 0 ? tult
                                 : tult * phiri * factor("auphirc") * factor("auphiup") * factor("auphiue") *
                                       factor("auphirt") * factor("auphirs") * factor("auphirst") * factor("auphiud");
            break;
        }
        // Any other tab, such as rtWelvane, gives no strengths at all.
        default: return std::nullopt;
        }
    }
    return ltds;
}

std::string DeleteReinforcementQuestion(const std::string& code) {
    return "Are you sure you wish to delete Reinforcement " + code + "?";
}

} // namespace kelto::ui
