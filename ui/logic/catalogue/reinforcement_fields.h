#pragma once
// The reinforcement dialog's fields as one table of descriptors, and the
// long-term design strength each code's values give per soil class.

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "domain/catalogue/reinforcement.h"
#include "domain/support/srw_const.h"

namespace kelto::ui {

enum TReinTab : int { rtNCMA, rtAASHTO, rtBS8006, rtAS4678, rtWelvane, rtCount };
inline constexpr const char* kReinTabNames[rtCount] = {"NCMA", "AASHTO", "BS8006", "AS4678", "Welvane"};
inline constexpr const char* kSoilClasses[4] = {"Clays and Silts", "Sands", "Well-graded/sandy gravels",
                                                "Poorly graded gravels"};

struct TReinField {
    TReinTab Tab;
    // Class fields (Column >= 0) stand in row Row (0..3) of the class grid;
    // the others in the tab's list of single values, in table order.
    int Row;
    int Column;
    const char* Label;
    // The property's name: the field's object name and its key in texts.
    const char* Name;
    double (TBaseReinforcement::*Get)() const;
    void (TBaseReinforcement::*Set)(double);
    mcEnum Kind;
};

std::span<const TReinField> ReinforcementFields();

// Field texts by property name.
using TReinTexts = std::map<std::string, std::string>;

// Every field's text for rein (two decimals; forces in display units);
// without a product every field "0.00".
TReinTexts ReinforcementTexts(const TBaseReinforcement* rein);
// Reads every field first (a factor that is no number raises EConvertError,
// a force that is none reads 0), then writes them all.
void ApplyReinforcementTexts(TBaseReinforcement& rein, const TReinTexts& texts);
// What the dialog says of the first value typed outside its range (the
// range of the wall's copy of that factor), judged only where it differs
// from stored (from 0 for a new product): a standard's tab left as it was
// holds nothing typed. Nothing when every typed value is sound. The texts
// must read (ApplyReinforcementTexts first).
std::optional<std::string> ReinforcementRefusal(const TBaseReinforcement* stored, const TReinTexts& texts);

// The first field whose text is no number, or a Tult outside its range:
// the field's name and what it says, naming the tab. Nothing when every
// field reads.
struct TReinRefusal {
    std::string Name;
    std::string Text;
};
std::optional<TReinRefusal> ReinforcementRefusal(const TReinTexts& texts);
// As ReinforcementRefusal(stored, texts), naming the refused field.
std::optional<TReinRefusal> ReinforcementRangeRefusal(const TBaseReinforcement* stored, const TReinTexts& texts);

// LTDS per soil class (internal units) from the texts of tab; nothing for
// the hidden tab. Raises EConvertError for a factor that is no number.
std::optional<std::array<double, 4>> LTDSFor(TReinTab tab, const TReinTexts& texts);

std::string DeleteReinforcementQuestion(const std::string& code);

} // namespace kelto::ui
