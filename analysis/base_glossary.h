#pragma once
// Equation glossaries: what the user reads for an equation number recorded
// by an engine (symbol, description, measure kind, design-code clause), the
// grouping of equations for the report and the detailed-results dialog, and
// the group of a result row from its criteria category and term.

#include <array>
#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "domain/support/srw_const.h"

namespace kelto {

// An equation number, 1..255.
using BaseEqEnum = int;

// A set of equation numbers; bit n is equation n.
using EqNumSet = std::bitset<256>;

// Groups of equations. esSeismicSet and esReinforcedSet are filters the
// report applies to a display group, not display groups themselves.
enum EEquationGroup : int {
    esEmpty = 0,
    esGeneral,
    esBaseSliding,
    esOverturning,
    esBearing,
    esInternalStability,
    esInternalSliding,
    esTensile,
    esTensileImp,
    esPullout,
    esPulloutImp,
    esConnection,
    esCrestToppling,
    esSeismicSet,
    esReinforcedSet,
    esBulging,
};

inline constexpr int EquationGroupCount = 16;

// The heading of each group, indexed by the group.
inline constexpr std::string_view EquationGroupHeading[EquationGroupCount] = {
    "<empty>",
    "General",
    "Base Sliding",
    "Overturning",
    "Bearing Capacity",
    "Internal Stability",
    "Internal Sliding",
    "Tensile Overstress",
    "Tensile Overstress",
    "Pullout",
    "Pullout",
    "Connection Strength",
    "Crest Toppling",
    "Seismic equations",
    "Reinforced equations",
    "Bulging equations",
};

// One equation: eqnum is the clause text printed for it ("6-1"), eqName its
// symbol, eqDesc its description.
struct TEquationEntry {
    int eqid = 0;
    std::string eqnum;
    std::string eqName;
    std::string eqDesc;
    mcEnum eqMeasure = mcnop;
};

// The abstract glossary. A descendant has its tables ready when its
// constructor returns; nothing here calls a virtual member during
// construction.
class TBaseGlossary {
public:
    virtual ~TBaseGlossary() = default;
    TBaseGlossary(const TBaseGlossary&) = delete;
    TBaseGlossary& operator=(const TBaseGlossary&) = delete;

    // Equation records by number. Only the NCMA glossary fills it.
    std::map<int, TEquationEntry> FDict;

    // The cursor Crack loads: symbol, description, clause and measure kind
    // of the equation last cracked.
    std::string TermName;
    std::string TermDesc;
    std::string TermEq;
    mcEnum TermMsr = mcnop;

    // Loads the Term fields for an equation. A number outside
    // 1..AllEquationCount() leaves them empty with mcnop.
    virtual void Crack(BaseEqEnum eqnum) = 0;
    // Whether eqnum is in the set of eqset, answered only for the groups
    // the glossary answers for (false for any other, esSeismicSet included:
    // IsSeismic serves for that).
    virtual bool EqInSet(int eqnum, EEquationGroup eqset) const = 0;
    virtual bool IsSeismic(int eqnum) const { return InGroupSet(eqnum, esSeismicSet); }
    // The highest equation number; numbers run from 1 to it without gaps.
    virtual int AllEquationCount() const = 0;
    // The equations of a group; empty for a group the glossary lacks.
    virtual EqNumSet EqGroupSet(EEquationGroup eg) const { return GroupSet(eg); }
    // The group of a result row from its criteria category and term;
    // esEmpty when no rule holds. Comparisons are exact and byte-wise.
    virtual EEquationGroup TermInEqGroup(const std::string& category, const std::string& term) const = 0;

    // The dictionary record of eqnum, or an empty record (0, empty texts,
    // mcnop) when there is none.
    TEquationEntry Get(BaseEqEnum eqnum) const;

    // Column title of a calculation value: "symbol|(unit)|[clause]" with the
    // unit label of the current unit system, or "symbol|[clause]" for a pure
    // number. Cracks eqnum, so the Term fields change.
    std::string Heading(BaseEqEnum eqnum);

protected:
    TBaseGlossary() = default;

    // The NCMA glossary fills the dictionary from its constructor; the
    // others have nothing to add.
    virtual void FillDictionary() {}

    // Loads the Term fields from an entry text
    // "symbol|description|measure|clause". Missing fields are empty; a
    // measure name that names no kind gives mcnop; the clause keeps at most
    // 255 bytes, never splitting a UTF-8 character.
    void SetTerm(std::string_view text);

    // Empty Term fields, measure mcnop.
    void ClearTerm();

    // Crack for a glossary kept as entry texts indexed by number.
    template <std::size_t N>
    void CrackText(const std::array<std::string_view, N>& texts, BaseEqEnum eqnum) {
        if (eqnum < 1 || eqnum > AllEquationCount() || static_cast<std::size_t>(eqnum) >= N)
            ClearTerm();
        else
            SetTerm(texts[static_cast<std::size_t>(eqnum)]);
    }

    // One TermInEqGroup rule: a term beginning with Prefix belongs to
    // Group; when ExternalOnly, only under the category "External".
    struct TTermRule {
        bool ExternalOnly;
        std::string_view Prefix;
        EEquationGroup Group;
    };

    // The group of the first rule that holds, else esEmpty.
    template <std::size_t N>
    static EEquationGroup MatchTermRules(const std::array<TTermRule, N>& rules, std::string_view category,
                                         std::string_view term) {
        for (const TTermRule& rule : rules) {
            if (rule.ExternalOnly && category != "External") continue;
            if (term.starts_with(rule.Prefix)) return rule.Group;
        }
        return esEmpty;
    }

    // Group sets, indexed by group; filled by each glossary's constructor.
    std::array<EqNumSet, EquationGroupCount> FGroupSets{};

    // The set of eg, empty for a value outside the enumeration.
    EqNumSet GroupSet(EEquationGroup eg) const;
    // Whether eqnum is in the set of eg; false for a number outside 0..255.
    bool InGroupSet(int eqnum, EEquationGroup eg) const;
};

// Equation numbers first..last (inclusive) added to a set.
struct TEqRange {
    int First;
    int Last;
};

// The set of the given ranges; numbers outside 1..255 are ignored.
EqNumSet MakeEqNumSet(std::initializer_list<TEqRange> ranges);

// The name the design-code documents use for the abstract glossary.
using TGlossary = TBaseGlossary;

} // namespace kelto
