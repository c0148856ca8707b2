#pragma once
// The connection properties dialog's fields and its enabling rule.

#include <map>
#include <optional>
#include <span>
#include <string>

#include "domain/catalogue/connection.h"
#include "domain/support/srw_const.h"

namespace kelto::ui {

struct TConnField {
    const char* Name; // the edit's object name
    const char* Label;
    double (TBaseConnection::*Get)() const;
    void (TBaseConnection::*Set)(double);
    mcEnum Kind;
    // In "Connection Properties" (0), "Shear with Reinforcement" (1) or
    // outside the groups (2).
    int Group;
    // Its row of the input ranges.
    const char* Range;
};

std::span<const TConnField> ConnectionFields();

using TConnTexts = std::map<std::string, std::string>;
// Two decimals in display units; every field 0 without a connection.
TConnTexts ConnectionTexts(const TBaseConnection* conn);
// Unreadable numbers count as 0: Save checks the texts first with
// ConnectionRefusal.
void ApplyConnectionTexts(TBaseConnection& conn, const TConnTexts& texts);

// The first field whose text is no number or outside its range: its object
// name and what it says. Nothing when every field holds a sound value.
struct TConnRefusal {
    std::string Name;
    std::string Text;
};
std::optional<TConnRefusal> ConnectionRefusal(const TConnTexts& texts);

// The two groups can be edited for a selected pair unless both are
// read-only.
bool ConnectionGroupsEnabled(bool unitSelected, bool reinSelected, bool unitReadOnly, bool reinReadOnly);

inline constexpr const char* kSelectPair = "Please select an SRW Unit and Reinforcement type";

} // namespace kelto::ui
