/*
 * Checks the four glossary classes against printed reference lists kept in glossary_expected, and
 * checks a few base-class helpers. Small readers turn the printed symbol lists, measure lists,
 * check tables and group tables into maps keyed by equation number. Parameterised tests then crack
 * each number on a fresh glossary and compare the cursor fields TermName, TermDesc, TermMsr and
 * TermEq, the group bit sets, EqInSet, IsSeismic and the dictionary. Plain tests pin exact bytes,
 * headings, TermInEqGroup rules, imperial conversion, SetTerm splitting and the earthquake
 * category names. Tests that switch the global ImperialUnits go through TUnitsGuard, so later
 * tests see the old value.
 */
#include "analysis/aashto/aashto_glossary.h"
#include "analysis/as4678/as4678_glossary.h"
#include "analysis/base_glossary.h"
#include "analysis/bs8006/bs8006_glossary.h"
#include "analysis/ncma/ncma_glossary.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "domain/support/srw_const.h"
#include "tests/analysis/glossary_expected.h"

namespace kelto {
namespace glossary_test {

namespace gx = glossary_expected;

// ---------------------------------------------------------------------------
// Readers of the printed equation lists. They work on the lists as printed,
// independently of how the glossaries store their texts.

std::string Trim(std::string_view s) {
    // Only space, tab and newline count as blanks, so a carriage return would stay in the result;
    // for example "  ab \n" gives "ab".
    const auto first = s.find_first_not_of(" \t\n");
    // A blank or empty view returns an empty string here, before last could be computed against an
    // npos first.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\n");
    // The length is inclusive of both ends: for first 2 and last 4 it takes three characters.
    return std::string(s.substr(first, last - first + 1));
}

// A symbol is printed inside backticks when it holds a double quote.
std::string Unquote(std::string s) {
    // At least two characters are needed, so a lone backtick is kept as it is; "`L\"`" becomes L".
    if (s.size() >= 2 && s.front() == '`' && s.back() == '`') return s.substr(1, s.size() - 2);
    return s;
}

// Empty fields are kept: "a;;b" gives three parts, "" gives one empty part, and a trailing
// separator gives a trailing empty part, which ParseTable relies on.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        // When no separator is left, the npos count makes substr take the rest of the view.
        parts.emplace_back(s.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// "1 LTDS; 2 αe; ... 245 Ww." to number -> symbol.
std::map<int, std::string> ParseSymbols(std::string text) {
    // Newlines become spaces so a list wrapped over several lines splits only at semicolons.
    for (char& c : text)
        if (c == '\n') c = ' ';
    text = Trim(text);
    // The list must end in a full stop, which is dropped so the last item parses like the others.
    EXPECT_EQ(text.back(), '.');
    text.pop_back();
    std::map<int, std::string> symbols;
    for (const std::string& item : Split(text, ';')) {
        const std::string entry = Trim(item);
        const std::size_t space = entry.find(' ');
        // The number is the text before the first space; std::stoi throws if an entry does not
        // start with digits.
        const int number = std::stoi(entry.substr(0, space));
        // A repeated number is reported, and the later symbol then wins.
        EXPECT_FALSE(symbols.contains(number)) << number;
        // Everything after the first space is the symbol, so inner spaces survive: "12 a b" maps
        // 12 to "a b".
        symbols[number] = Unquote(Trim(entry.substr(space + 1)));
    }
    return symbols;
}

// "3, 18-19, 25" to the numbers it names.
std::set<int> ParseRanges(std::string_view text) {
    // For "3, 18-19, 25" this yields {3, 18, 19, 25}; a range written high to low yields nothing,
    // and a minus sign cannot be read as part of a number.
    std::set<int> numbers;
    for (const std::string& part : Split(text, ',')) {
        const std::string item = Trim(part);
        const std::size_t dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        // Without a dash, substr(0, npos) took the whole item, so the item is a single number.
        const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int n = first; n <= last; ++n) numbers.insert(n);
    }
    return numbers;
}

// "- `mcnop`: 3, 18-19, ..." lines to number -> kind.
std::map<int, mcEnum> ParseMeasures(std::string_view text) {
    // Each line gives one measure kind in backticks, then after the colon the ranges of equations
    // that use it.
    std::map<int, mcEnum> measures;
    for (const std::string& line : Split(text, '\n')) {
        const std::size_t open = line.find('`');
        const std::size_t close = line.find('`', open + 1);
        // The name between the first two backticks is looked up by mcEnumFromName.
        const mcEnum kind = mcEnumFromName(line.substr(open + 1, close - open - 1));
        // A negative kind is taken to mean a name the enumeration does not know.
        EXPECT_GE(static_cast<int>(kind), 0) << line;
        for (int n : ParseRanges(line.substr(line.find(':') + 1))) {
            // A number listed under two kinds is reported, and the later kind wins.
            EXPECT_FALSE(measures.contains(n)) << n;
            measures[n] = kind;
        }
    }
    return measures;
}

// Rows of a printed table, cells trimmed, header and rule left out.
std::vector<std::vector<std::string>> ParseTable(std::string_view text) {
    // The first two lines, the header and the rule under it, are skipped.
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = Split(text, '\n');
    for (std::size_t i = 2; i < lines.size(); ++i) {
        // The line is trimmed first so its leading and trailing pipes are the first and last
        // characters, which gives an empty first and last cell.
        std::vector<std::string> cells = Split(Trim(lines[i]), '|');
        // Those two empty edge cells are dropped: "| 69 | FSsl |" becomes the two cells "69" and
        // "FSsl".
        cells.erase(cells.begin());
        cells.pop_back();
        for (std::string& cell : cells) cell = Unquote(Trim(cell));
        rows.push_back(cells);
    }
    return rows;
}

// The group names as the documents print them, in enumeration order.
const std::vector<std::string> GroupNames = {
    "esEmpty",           "esGeneral",    "esBaseSliding",   "esOverturning", "esBearing",    "esInternalStability",
    "esInternalSliding", "esTensile",    "esTensileImp",    "esPullout",     "esPulloutImp", "esConnection",
    "esCrestToppling",   "esSeismicSet", "esReinforcedSet", "esBulging",
};

// The enumeration value is the index in GroupNames, so that list must keep enumeration order.
EEquationGroup GroupNamed(const std::string& name) {
    for (std::size_t i = 0; i < GroupNames.size(); ++i)
        if (GroupNames[i] == name) return static_cast<EEquationGroup>(i);
    // An unknown name is reported and mapped to esEmpty so parsing can go on.
    ADD_FAILURE() << "unknown group " << name;
    return esEmpty;
}

// One printed check row, its columns 1 to 4, keyed elsewhere by the number in column 0.
struct TCheckRow {
    std::string Symbol;
    std::string Desc;
    mcEnum Measure;
    std::string Clause;
};

// Columns are number, symbol, description, measure name and clause; the literal "(empty)" stands
// for an empty clause, and a repeated number overwrites the earlier row.
std::map<int, TCheckRow> ParseChecks(std::string_view text) {
    std::map<int, TCheckRow> checks;
    for (const auto& cells : ParseTable(text)) {
        const std::string clause = cells[4] == "(empty)" ? "" : cells[4];
        checks[std::stoi(cells[0])] = {cells[1], cells[2], mcEnumFromName(cells[3]), clause};
    }
    return checks;
}

// Column 0 names the group and column 1 lists its equations as ranges.
std::map<EEquationGroup, std::set<int>> ParseGroups(std::string_view text) {
    std::map<EEquationGroup, std::set<int>> groups;
    for (const auto& cells : ParseTable(text)) groups[GroupNamed(cells[0])] = ParseRanges(cells[1]);
    return groups;
}

// ---------------------------------------------------------------------------

struct TDescClause {
    // Expected description and clause; the default pair of empty strings is what an equation with
    // no printed text must crack to.
    std::string Desc;
    std::string Clause;
};

// One glossary's test data: equations are numbered 1 to Count, and the four text pointers lead to
// its printed lists.
struct TGlossaryCase {
    const char* Name;
    std::function<std::unique_ptr<TBaseGlossary>()> Make;
    int Count;
    const char* Symbols;
    const char* Measures;
    const char* Checks;
    const char* Groups;
    std::set<EEquationGroup> Answered; // groups EqInSet answers
    // The numbers IsSeismic must accept; AS4678 leaves it empty, so it has no seismic equations.
    std::set<int> Seismic;
    std::map<int, TDescClause> Named; // texts given outside the check tables
};

// Inclusive on both ends: Span(127, 223) holds 97 numbers.
std::set<int> Span(int first, int last) {
    std::set<int> s;
    for (int n = first; n <= last; ++n) s.insert(n);
    return s;
}

// Numbers in Named that also appear in a check table take the table's text, because EverCrack
// looks at the table first.
std::vector<TGlossaryCase> GlossaryCases() {
    std::map<int, TDescClause> ncmaNamed = {{1, {"", "2-3"}}, {2, {"", "5-5"}}, {223, {"", "AASHTO 11.10.7.2-1"}}};
    // These twelve numbers share one clause text and have no description.
    for (int n : {226, 227, 228, 237, 238, 239, 240, 241, 242, 243, 244, 245}) ncmaNamed[n] = {"", "Quarrimesh"};
    return {
        {"NCMA",
         [] { return std::make_unique<TNCMAGlossary>(); },
         245,
         gx::NCMASymbols,
         gx::NCMAMeasures,
         gx::NCMAChecks,
         gx::NCMAGroups,
         {esGeneral, esBaseSliding, esOverturning, esBearing, esInternalStability, esTensile, esPullout, esConnection,
          esCrestToppling, esReinforcedSet},
         Span(127, 223),
         ncmaNamed},
        {"AASHTO",
         [] { return std::make_unique<TAASHTOGlossary>(); },
         185,
         gx::AASHTOSymbols,
         gx::AASHTOMeasures,
         gx::AASHTOChecks,
         gx::AASHTOGroups,
         {esGeneral, esBaseSliding, esOverturning, esBearing, esInternalStability, esInternalSliding, esTensile,
          esTensileImp, esPullout, esPulloutImp, esConnection, esCrestToppling},
         Span(138, 185),
         {{3, {"", "-"}}}},
        {"BS8006",
         [] { return std::make_unique<TBS6000Glossary>(); },
         251,
         gx::BS8006Symbols,
         gx::BS8006Measures,
         gx::BS8006Checks,
         gx::BS8006Groups,
         {esGeneral, esBaseSliding, esOverturning, esBearing, esInternalStability, esInternalSliding, esTensile,
          esPullout, esConnection, esCrestToppling, esReinforcedSet},
         Span(174, 250),
         {{127, {"Horizontal Shear", ""}}}},
        {"AS4678",
         [] { return std::make_unique<TAS4678Glossary>(); },
         138,
         gx::AS4678Symbols,
         gx::AS4678Measures,
         gx::AS4678Checks,
         gx::AS4678Groups,
         {esGeneral, esBaseSliding, esOverturning, esBearing, esInternalSliding, esTensile, esPullout, esConnection,
          esReinforcedSet, esBulging},
         {},
         {{2, {"Depth of Quarrimesh", ""}},
          {8, {"Composite Unit Weight of Wall and Quarrimesh", ""}},
          {44, {"Echeck", "Echeck"}}}},
    };
}

// Names a case in test listings instead of dumping its bytes.
void PrintTo(const TGlossaryCase& c, std::ostream* os) { *os << c.Name; }

// The fixture holds no state; each test reads its case through GetParam and builds its own
// glossary.
class GlossaryTable : public ::testing::TestWithParam<TGlossaryCase> {};

TEST_P(GlossaryTable, PrintedListsAreComplete) {
    // Guards the readers above: every number 1..count is listed exactly once.
    const TGlossaryCase& c = GetParam();
    const auto symbols = ParseSymbols(c.Symbols);
    const auto measures = ParseMeasures(c.Measures);
    // A map of Count distinct keys whose smallest key is 1 and largest is Count must hold exactly
    // 1..Count, which the four checks below complete.
    ASSERT_EQ(static_cast<int>(symbols.size()), c.Count);
    ASSERT_EQ(static_cast<int>(measures.size()), c.Count);
    EXPECT_EQ(symbols.begin()->first, 1);
    EXPECT_EQ(symbols.rbegin()->first, c.Count);
    EXPECT_EQ(measures.begin()->first, 1);
    EXPECT_EQ(measures.rbegin()->first, c.Count);
}

// Crack(n) fills the cursor fields, which are read back right after each call.
TEST_P(GlossaryTable, EveryEquationCracksToItsPrintedEntry) {
    const TGlossaryCase& c = GetParam();
    const auto glossary = c.Make();
    // The count is asserted first because symbols.at and measures.at would throw for numbers the
    // lists lack.
    ASSERT_EQ(glossary->AllEquationCount(), c.Count);

    const auto symbols = ParseSymbols(c.Symbols);
    const auto measures = ParseMeasures(c.Measures);
    const auto checks = ParseChecks(c.Checks);
    for (int n = 1; n <= c.Count; ++n) {
        SCOPED_TRACE(n);
        glossary->Crack(n);
        EXPECT_FALSE(glossary->TermName.empty());
        EXPECT_EQ(glossary->TermName, symbols.at(n));
        EXPECT_EQ(glossary->TermMsr, measures.at(n));

        // Descriptions and clauses only where the documents give them.
        TDescClause expected;
        // A check-table row wins over Named, and its symbol and measure must also agree with the
        // two lists.
        if (const auto check = checks.find(n); check != checks.end()) {
            EXPECT_EQ(check->second.Symbol, symbols.at(n));
            EXPECT_EQ(check->second.Measure, measures.at(n));
            expected = {check->second.Desc, check->second.Clause};
        } else if (const auto named = c.Named.find(n); named != c.Named.end()) {
            expected = named->second;
        }
        // Equations found in neither place must crack to an empty description and clause.
        EXPECT_EQ(glossary->TermDesc, expected.Desc);
        EXPECT_EQ(glossary->TermEq, expected.Clause);
    }
}

// Includes zero, a negative number, the first number past the table and values at and past 255.
TEST_P(GlossaryTable, NumbersOutsideTheTableCrackEmpty) {
    const TGlossaryCase& c = GetParam();
    const auto glossary = c.Make();
    for (int n : {0, -1, c.Count + 1, 255, 256, 1000}) {
        SCOPED_TRACE(n);
        // Cracking the last real equation first fills the fields, so the checks below prove that
        // an unknown number clears them rather than leaving the previous entry.
        glossary->Crack(c.Count); // a filled cursor first
        glossary->Crack(n);
        EXPECT_EQ(glossary->TermName, "");
        EXPECT_EQ(glossary->TermDesc, "");
        EXPECT_EQ(glossary->TermEq, "");
        EXPECT_EQ(glossary->TermMsr, mcnop);
    }
}

TEST_P(GlossaryTable, GroupSetsAreThePrintedOnes) {
    const TGlossaryCase& c = GetParam();
    const auto glossary = c.Make();
    // Not const, because operator[] below inserts an empty set for any group the table does not
    // print.
    auto groups = ParseGroups(c.Groups);
    if (!c.Seismic.empty()) {
        // Where the case lists seismic numbers, the printed seismic group must be exactly that
        // span.
        EXPECT_EQ(groups[esSeismicSet], c.Seismic);
    }
    for (int g = 0; g < EquationGroupCount; ++g) {
        const auto group = static_cast<EEquationGroup>(g);
        SCOPED_TRACE(GroupNames[static_cast<std::size_t>(g)]);
        const std::set<int>& expected = groups[group]; // empty when not printed
        const EqNumSet actual = glossary->EqGroupSet(group);
        // Every bit from 0 to 255 is compared, so a stray bit outside 1..Count fails as well as a
        // missing one.
        for (int n = 0; n < 256; ++n) EXPECT_EQ(actual.test(static_cast<std::size_t>(n)), expected.contains(n)) << n;
    }
}

// EqInSet may answer true only for groups in Answered, even where the group's bit set holds the
// number.
TEST_P(GlossaryTable, EqInSetAnswersOnlyItsGroupsAndIsSeismicTheSeismicSet) {
    const TGlossaryCase& c = GetParam();
    const auto glossary = c.Make();
    auto groups = ParseGroups(c.Groups);
    for (int g = 0; g < EquationGroupCount; ++g) {
        const auto group = static_cast<EEquationGroup>(g);
        SCOPED_TRACE(GroupNames[static_cast<std::size_t>(g)]);
        const bool answered = c.Answered.contains(group);
        // The range runs from -1 to 256 so numbers just outside the table are checked too.
        for (int n = -1; n <= 256; ++n)
            EXPECT_EQ(glossary->EqInSet(n, group), answered && groups[group].contains(n)) << n;
    }
    // IsSeismic is checked against the case's list whether or not esSeismicSet is an answered
    // group.
    for (int n = -1; n <= 256; ++n) EXPECT_EQ(glossary->IsSeismic(n), c.Seismic.contains(n)) << n;
}

TEST_P(GlossaryTable, OnlyNcmaFillsItsDictionary) {
    const TGlossaryCase& c = GetParam();
    const auto glossary = c.Make();
    const bool ncma = std::string_view(c.Name) == "NCMA";
    // Only the NCMA glossary fills FDict, with one record per equation.
    EXPECT_EQ(static_cast<int>(glossary->FDict.size()), ncma ? c.Count : 0);
    for (int n : {0, 1, c.Count, c.Count + 1}) {
        SCOPED_TRACE(n);
        const TEquationEntry entry = glossary->Get(n);
        // A record is expected only for NCMA and only within 1..Count, so 0 and Count + 1 must
        // come back as an empty entry with eqid 0.
        const bool present = ncma && n >= 1 && n <= c.Count;
        EXPECT_EQ(entry.eqid, present ? n : 0);
        EXPECT_EQ(entry.eqName.empty(), !present);
        if (!present) {
            EXPECT_EQ(entry.eqnum, "");
            EXPECT_EQ(entry.eqDesc, "");
            EXPECT_EQ(entry.eqMeasure, mcnop);
        }
    }
}

// The name generator uses the case name, so a run lists GlossaryTable tests per glossary, for
// example Glossaries/GlossaryTable.PrintedListsAreComplete/NCMA.
INSTANTIATE_TEST_SUITE_P(Glossaries, GlossaryTable, ::testing::ValuesIn(GlossaryCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------

TEST(Glossary, SymbolsKeepTheirExactBytes) {
    // Typed by hand with escapes, independent of the printed lists: Greek
    // letters in UTF-8, ASCII quotes, inner spaces and the known typos.
    struct TCase {
        // A factory rather than an instance, so each case cracks on a fresh glossary.
        std::function<std::unique_ptr<TBaseGlossary>()> Make;
        int Number;
        const char* Symbol;
    };
    const auto ncma = [] { return std::make_unique<TNCMAGlossary>(); };
    const auto aashto = [] { return std::make_unique<TAASHTOGlossary>(); };
    const auto bs = [] { return std::make_unique<TBS6000Glossary>(); };
    const auto as = [] { return std::make_unique<TAS4678Glossary>(); };
    // Literals are split after an escape when the next letter is a hex digit such as e or b, since
    // the escape would otherwise take that letter into its own value.
    const TCase cases[] = {
        {ncma, 2,
         "\xCE\xB1"
         "e"},
        {ncma, 18,
         "\xCE\xBC"
         "b"},
        {ncma, 37, "L'"},
        {ncma, 38, "L\""},
        {ncma, 42, "Ls\""},
        {ncma, 128, "\xCE\x94KDyn"},
        {ncma, 172, "L\"0.5H"},
        {ncma, 155, "FSsc(seismic)(z)"},
        {aashto, 3, "\xCE\xA8 external"},
        {aashto, 12, "F1von"},
        {aashto, 55, "\xCE\xB3 EHmax"},
        {aashto, 78,
         "\xCE\xA6"
         "bearing"},
        {aashto, 106, "F*"},
        {aashto, 141, "\xCE\xBE"},
        {bs, 18, "\xCF\x81"},
        {bs, 87, "CDRSlding1A"},
        {bs, 109, "N\xCE\xB3"},
        {bs, 184, "Mreotcs"},
        {as, 45, "\xCE\xB6qi1"},
        {as, 53, "L\""},
        {as, 114, "\xCE\x94L"},
        {as, 116, "L\"s"},
    };
    // A fresh glossary per case, so no earlier crack can leak into the compared name.
    for (const TCase& c : cases) {
        const auto glossary = c.Make();
        glossary->Crack(c.Number);
        EXPECT_EQ(glossary->TermName, c.Symbol) << c.Number;
    }
}

TEST(Glossary, CheckEquationsAsPrinted) {
    // A few entries typed out in full, odd texts included.
    TNCMAGlossary ncma;
    ncma.Crack(69);
    EXPECT_EQ(ncma.TermName, "FSsl");
    EXPECT_EQ(ncma.TermDesc, "Base sliding FoS");
    // TermEq carries the clause text as printed.
    EXPECT_EQ(ncma.TermEq, "7-33");
    EXPECT_EQ(ncma.TermMsr, mcnop);

    TAASHTOGlossary aashto;
    aashto.Crack(185);
    EXPECT_EQ(aashto.TermName, "CDRcon(n)");
    EXPECT_EQ(aashto.TermDesc, "Capacity Demand Ratio - Capacity - Seismic");
    EXPECT_EQ(aashto.TermEq, "11.10.7.3-3");

    TBS6000Glossary bs;
    bs.Crack(250);
    EXPECT_EQ(bs.TermName, "CDRintslBseis");
    // Equation 250 has no clause, so TermEq stays empty.
    EXPECT_EQ(bs.TermEq, "");
    // The B ratio of short-term bearing once printed with a stray "?": its
    // description is the A ratio's, and its symbol tells the two apart.
    for (const int eq : {50, 113}) {
        bs.Crack(eq);
        EXPECT_EQ(bs.TermDesc, "Short-term Bearing Capacity CDR") << eq;
    }
    bs.Crack(182);
    EXPECT_EQ(bs.TermDesc, "Factored sliding resistance CDR (interface 2)");
    // Equation 127 gets its description from the Named entry of the BS8006 case, not from a check
    // table.
    bs.Crack(127);
    EXPECT_EQ(bs.TermName, "Q");
    EXPECT_EQ(bs.TermDesc, "Horizontal Shear");
    // A factor per metre of depth: no measure of the list converts it.
    EXPECT_EQ(bs.TermMsr, mcnop);

    TAS4678Glossary as;
    as.Crack(138);
    EXPECT_EQ(as.TermName, "CDRbulg");
    EXPECT_EQ(as.TermMsr, mcnop);
    EXPECT_EQ(as.TermEq, "4.9.1");
    // Equation 44 carries the same text in its symbol, description and clause, as its Named entry
    // sets out.
    as.Crack(44);
    EXPECT_EQ(as.TermName, "Echeck");
    EXPECT_EQ(as.TermDesc, "Echeck");
    EXPECT_EQ(as.TermEq, "Echeck");
}

// Get returns the NCMA record with all five fields filled.
TEST(Glossary, NcmaRecordsCarryAllFiveValues) {
    TNCMAGlossary ncma;
    const TEquationEntry entry = ncma.Get(197);
    EXPECT_EQ(entry.eqid, 197);
    EXPECT_EQ(entry.eqName, "FSto(seismic)(n)");
    EXPECT_EQ(entry.eqDesc, "Tensile overstress FoS");
    EXPECT_EQ(entry.eqnum, "9-88");
    EXPECT_EQ(entry.eqMeasure, mcnop);
    // Equation 219 carries an area measure, which the heading test shows as square metres or
    // square feet.
    EXPECT_EQ(ncma.Get(219).eqMeasure, mcsqm);
}

TEST(Glossary, SpotChecksOfGroupsAndSeismicEquations) {
    TAASHTOGlossary aashto;
    // The bit is set in the reinforced group, yet EqInSet says no, because that group is not among
    // the ones AASHTO answers.
    EXPECT_TRUE(aashto.EqGroupSet(esReinforcedSet).test(100));
    EXPECT_FALSE(aashto.EqInSet(100, esReinforcedSet));
    EXPECT_TRUE(aashto.EqInSet(100, esTensileImp));
    // IsSeismic accepts 138 although EqInSet does not answer for the seismic group.
    EXPECT_TRUE(aashto.IsSeismic(138));
    EXPECT_FALSE(aashto.EqInSet(138, esSeismicSet));

    TAS4678Glossary as;
    EXPECT_TRUE(as.EqInSet(110, esPullout));
    // Guards the gravity wall's horizontal forces printed in no table:
    // 14 and 15 are general equations like the other forces.
    EXPECT_TRUE(as.EqInSet(14, esGeneral));
    EXPECT_TRUE(as.EqInSet(15, esGeneral));
    // AS4678 has no seismic equations at all.
    EXPECT_TRUE(as.EqGroupSet(esSeismicSet).none());

    TNCMAGlossary ncma;
    // 127 and 223 are the ends of the NCMA seismic span, and 126 and 224 fall just outside it.
    EXPECT_TRUE(ncma.IsSeismic(127));
    EXPECT_TRUE(ncma.IsSeismic(223));
    EXPECT_FALSE(ncma.IsSeismic(126));
    EXPECT_FALSE(ncma.IsSeismic(224));
    EXPECT_TRUE(ncma.EqInSet(192, esConnection)); // one equation in several groups
    EXPECT_TRUE(ncma.EqInSet(192, esTensile));
    EXPECT_TRUE(ncma.EqInSet(192, esInternalStability));
}

TEST(Glossary, GroupHeadings) {
    // EquationGroupHeading is indexed by group value; the plain and Imp groups of tensile
    // overstress and of pullout share a heading.
    const char* expected[EquationGroupCount] = {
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
    for (int g = 0; g < EquationGroupCount; ++g) EXPECT_EQ(EquationGroupHeading[g], expected[g]) << g;
}

TEST(Glossary, TermInEqGroupRules) {
    TNCMAGlossary ncma;
    TAASHTOGlossary aashto;
    TBS6000Glossary bs;
    TAS4678Glossary as;
    struct TCase {
        const TBaseGlossary* Glossary;
        const char* Category;
        const char* Term;
        EEquationGroup Expected;
    };
    // For NCMA, "FSsl" goes to base sliding only with the category exactly "External", and to
    // internal stability otherwise.
    const TCase cases[] = {
        {&ncma, "External", "FSsl", esBaseSliding},
        {&ncma, "Internal", "FSsl", esInternalStability},
        {&ncma, "", "FSsl", esInternalStability},
        {&ncma, "external", "FSsl", esInternalStability}, // exact category
        {&ncma, "External", "FSslseismic", esBaseSliding},
        {&ncma, "Internal", "FSbc", esBearing}, // later rules ignore the category
        {&ncma, "External", "FSot", esOverturning},
        {&ncma, "External", "FSct", esCrestToppling},
        {&ncma, "Internal", "FSsc", esInternalStability},
        {&ncma, "Internal", "FStoseismic", esTensile},
        {&ncma, "Internal", "FSpo", esPullout},
        {&ncma, "Internal", "FScs", esConnection},
        {&ncma, "External", "fssl", esEmpty},  // exact case
        {&ncma, "External", "xFSsl", esEmpty}, // prefix at the first character only
        {&ncma, "External", "FS", esEmpty},
        {&ncma, "External", "", esEmpty},
        {&aashto, "External", "CDRsl", esBaseSliding},
        {&aashto, "Internal", "CDRsl", esInternalSliding},
        {&aashto, "External", "CDRbc", esBearing},
        {&aashto, "External", "CDRot", esOverturning},
        {&aashto, "External", "CDRct", esCrestToppling},
        {&aashto, "Internal", "CDRsc", esInternalStability},
        {&aashto, "Internal", "CDRtoIMP", esTensileImp},
        {&aashto, "Internal", "CDRtoIMPseismic", esTensileImp},
        {&aashto, "Internal", "CDRtoImp", esTensile}, // case decides
        {&aashto, "Internal", "CDRto", esTensile},
        {&aashto, "Internal", "CDRpoIMP", esPulloutImp},
        {&aashto, "Internal", "CDRpo", esPullout},
        {&aashto, "Internal", "CDRcs", esConnection},
        {&aashto, "Internal", "CDRconn", esEmpty},
        {&bs, "External", "CDRsl1", esBaseSliding},
        {&bs, "Internal", "CDRsl1", esEmpty},
        {&bs, "Internal", "CDRbc", esBearing},
        {&bs, "External", "CDRot", esOverturning},
        {&bs, "External", "CDRct", esCrestToppling},
        {&bs, "Internal", "CDRintsl", esInternalSliding},
        {&bs, "Internal", "CDRis", esInternalSliding},
        {&bs, "Internal", "CDRto", esTensile},
        {&bs, "Internal", "CDRpo", esPullout},
        {&bs, "Internal", "CDRcs", esConnection},
        {&as, "External", "CDRsl", esBaseSliding},
        {&as, "External", "CDRbsc", esBaseSliding},
        {&as, "Internal", "CDRsl", esEmpty},
        {&as, "Internal", "CDRbsc", esEmpty},
        {&as, "Internal", "CDRbc", esBearing},
        {&as, "External", "CDREcheck", esBearing},
        {&as, "External", "CDRot", esOverturning},
        {&as, "Internal", "CDRto", esTensile},
        {&as, "Internal", "CDRpo", esPullout},
        {&as, "Internal", "CDRis", esInternalSliding},
        {&as, "Internal", "CDRconn", esConnection},
        {&as, "Internal", "CDRbulg", esBulging},
        {&as, "Internal", "CDRcs", esEmpty},
    };
    // The category and term are printed with a failure, so the failing row can be found.
    for (const TCase& c : cases)
        EXPECT_EQ(c.Glossary->TermInEqGroup(c.Category, c.Term), c.Expected) << c.Category << " / " << c.Term;
}

// ImperialUnits is a process global; every test that changes it puts it back.
class TUnitsGuard {
public:
    // By the time this body runs, FSaved already holds the old value, because member initialisers
    // run before the constructor body.
    explicit TUnitsGuard(bool imperial) { ImperialUnits = imperial; }
    ~TUnitsGuard() { ImperialUnits = FSaved; }
    // Copying is deleted so that only one guard restores the saved value.
    TUnitsGuard(const TUnitsGuard&) = delete;
    TUnitsGuard& operator=(const TUnitsGuard&) = delete;

private:
    bool FSaved = ImperialUnits;
};

TEST(Glossary, HeadingCarriesTheUnitOfTheCurrentSystem) {
    TNCMAGlossary ncma;
    TAASHTOGlossary aashto;
    TBS6000Glossary bs;
    struct TCase {
        TBaseGlossary* Glossary;
        int Number;
        const char* Metric;
        const char* Imperial;
    };
    // Headings read symbol, then the unit in parentheses when the measure has one, then the clause
    // in brackets; a unitless entry such as NCMA 69 gives "FSsl|[7-33]", and number 0 gives "|[]".
    const TCase cases[] = {
        {&ncma, 69, "FSsl|[7-33]", "FSsl|[7-33]"},
        {&ncma, 3, "KaCon|[]", "KaCon|[]"},
        {&ncma, 1, "LTDS|(kN/m)|[2-3]", "LTDS|(lb/ft)|[2-3]"},
        {&ncma, 5, "hmaxcon|(m)|[]", "hmaxcon|(ft)|[]"},
        {&ncma, 2,
         "\xCE\xB1"
         "e|(deg)|[5-5]",
         "\xCE\xB1"
         "e|(deg)|[5-5]"},
        {&ncma, 219, "AREA|(m\xC2\xB2)|[]", "AREA|(ft\xC2\xB2)|[]"},
        {&ncma, 20, "Mr|(kN-m)|[]", "Mr|(lb-ft)|[]"},
        {&ncma, 26, "Qac|(kN/m\xC2\xB2)|[]", "Qac|(lb/ft\xC2\xB2)|[]"},
        {&aashto, 149, "d|(mm)|[]", "d|(inch)|[]"},
        {&aashto, 3, "\xCE\xA8 external|(deg)|[-]", "\xCE\xA8 external|(deg)|[-]"},
        {&bs, 13, "ql|(kN/m\xC2\xB2)|[]", "ql|(lb/ft\xC2\xB2)|[]"},
        {&ncma, 0, "|[]", "|[]"},
    };
    // A new guard each pass sets the system, and the last guard puts back the value from before
    // the test.
    for (const bool imperial : {false, true}) {
        const TUnitsGuard units(imperial);
        for (const TCase& c : cases)
            EXPECT_EQ(c.Glossary->Heading(c.Number), imperial ? c.Imperial : c.Metric)
                << c.Number << (imperial ? " imperial" : " metric");
    }
}

// Heading cracks the equation as a side effect, so the cursor fields still hold entry 37
// afterwards.
TEST(Glossary, HeadingLeavesTheEquationCracked) {
    TBS6000Glossary bs;
    bs.Heading(37);
    EXPECT_EQ(bs.TermName, "CDRsl1cA");
    EXPECT_EQ(bs.TermDesc, "Factored sliding resistance CDR");
}

// Guards pressures, unit weights and moments printed with the measure of a
// force per metre: one term of each kind, cracked and shown in imperial
// units, against the value converted by hand (lb/ft² = kN/m² x 20.885547,
// lb/ft³ = kN/m³ x 6.36588, lb-ft = kN-m x 224.8089431, lb/ft = kN/m x
// 68.521789, ft = m x 3.28083989501).
TEST(Glossary, EachKindOfTermConvertsToItsImperialUnit) {
    // For example, BS 13 at 10.0 kN/m² gives 10 x 20.885547 = 208.855 and prints as "208.86", and
    // AS 24 at 10.0 kN-m gives 2,248.089 and prints as "2,248.09" with a thousands separator.
    TNCMAGlossary ncma;
    TAASHTOGlossary aashto;
    TBS6000Glossary bs;
    TAS4678Glossary as;
    struct TCase {
        TBaseGlossary* Glossary;
        int Number;
        double Metric;
        const char* Shown;
    };
    const TCase cases[] = {
        {&bs, 13, 10.0, "208.86 lb/ft\xC2\xB2"},        // ql, live load
        {&bs, 114, 1583.56, "33,073.52 lb/ft\xC2\xB2"}, // qultAlt, bearing capacity
        {&as, 8, 21.93, "139.60 lb/ft\xC2\xB3"},        // γcomp, unit weight
        {&bs, 170, 4.75, "1,067.84 lb-ft"},             // MresotA, restoring moment
        {&as, 24, 10.0, "2,248.09 lb-ft"},              // MuvR, moment of the units
        {&bs, 24, 10.0, "685.22 lb/ft"},                // Pch, force per metre
        {&as, 110, 1.5, "4.92 ft"},                     // Laj, length
        {&ncma, 216, 56.76, "56.76 deg"},               // AChoriz, angle
        {&aashto, 81, 30.14, "30.14 "},                 // Nc, a factor
        {&as, 45, 0.85, "0.85 "},                       // ζqi1, a factor
    };
    // One guard covers every case, and the old unit system comes back when the test ends.
    const TUnitsGuard units(true);
    for (const TCase& c : cases) {
        c.Glossary->Crack(c.Number);
        // Unitless measures have an empty label, so their expected text ends in the space that
        // joins value and label.
        EXPECT_EQ(FormatMeasure(c.Glossary->TermMsr, 2, true, c.Metric) + " " +
                      MeasureUnitLabel(c.Glossary->TermMsr, false),
                  c.Shown)
            << c.Glossary->TermName;
    }
}

// Exposes the entry-text reader to the tests.
class TTextGlossary final : public TBaseGlossary {
public:
    using TBaseGlossary::SetTerm;
    // Every other override is a stub; only SetTerm, from the base, is exercised.
    void Crack(BaseEqEnum) override {}
    bool EqInSet(int, EEquationGroup) const override { return false; }
    bool IsSeismic(int) const override { return false; }
    int AllEquationCount() const override { return 0; }
    EqNumSet EqGroupSet(EEquationGroup) const override { return {}; }
    EEquationGroup TermInEqGroup(const std::string&, const std::string&) const override { return esEmpty; }
};

// SetTerm splits at the first three pipes into name, description, measure name and clause.
TEST(Glossary, SetTermSplitsTheFourFields) {
    struct TCase {
        std::string Text;
        const char* Name;
        const char* Desc;
        mcEnum Measure;
        const char* Eq;
    };
    const TCase cases[] = {
        {"CDRbc|Capacity Demand Ratio - Bearing Capacity|mcnop|A.20", "CDRbc",
         "Capacity Demand Ratio - Bearing Capacity", mcnop, "A.20"},
        {"h||mcmeter|", "h", "", mcmeter, ""},
        {"x|d|mcper2|a|b", "x", "d", mcper2, "a|b"}, // the clause is the rest
        {"x|d|mcfoot|1", "x", "d", mcnop, "1"},      // no such kind
        {"x|d||1", "x", "d", mcnop, "1"},
        {"x|d|mcmeter", "x", "d", mcmeter, ""}, // missing fields are empty
        {"x", "x", "", mcnop, ""},
        {"", "", "", mcnop, ""},
    };
    // One glossary is reused across cases, so each SetTerm must overwrite all four fields or stale
    // values fail the next case.
    TTextGlossary glossary;
    for (const TCase& c : cases) {
        glossary.SetTerm(c.Text);
        EXPECT_EQ(glossary.TermName, c.Name) << c.Text;
        EXPECT_EQ(glossary.TermDesc, c.Desc) << c.Text;
        EXPECT_EQ(glossary.TermMsr, c.Measure) << c.Text;
        EXPECT_EQ(glossary.TermEq, c.Eq) << c.Text;
    }
}

// The clause is kept to at most 255 bytes and cut back to the start of any multi-byte UTF-8
// character that would be split.
TEST(Glossary, SetTermCutsTheClauseAt255BytesOnACharacterBoundary) {
    const std::string alpha = "\xCE\xB1"; // two bytes
    const std::string ascii255(255, 'c');
    struct TCase {
        std::string Clause;
        std::string Expected;
    };
    // For example, 253 bytes of "c" plus a three-byte character make 256 bytes, so the whole
    // character goes; 252 plus three bytes fit exactly, and only the trailing "d" is lost.
    const TCase cases[] = {
        {ascii255, ascii255},
        {ascii255 + "d", ascii255},
        {std::string(254, 'c') + alpha, std::string(254, 'c')}, // would split the alpha
        {std::string(253, 'c') + alpha + "d", std::string(253, 'c') + alpha},
        {std::string(252, 'c') + "\xE2\x82\xAC" + "d", std::string(252, 'c') + "\xE2\x82\xAC"},
        {std::string(253, 'c') + "\xE2\x82\xAC", std::string(253, 'c')}, // three-byte euro
    };
    TTextGlossary glossary;
    for (const TCase& c : cases) {
        // The fixed prefix fills the first three fields, so the whole test string becomes the
        // clause.
        glossary.SetTerm("s|d|mcnop|" + c.Clause);
        EXPECT_EQ(glossary.TermEq, c.Expected) << c.Clause.size();
    }
}

TEST(Glossary, AS4678EarthquakeCategoryNames) {
    // Only indexes 0 to 2 have names, and the two throw checks below cover one value past each
    // end.
    EXPECT_EQ(AS4678EarthquakeCategoryName(0), "Ae, Be");
    EXPECT_EQ(AS4678EarthquakeCategoryName(1), "Ce");
    EXPECT_EQ(AS4678EarthquakeCategoryName(2), "De, Ee");
    EXPECT_THROW(AS4678EarthquakeCategoryName(-1), TKeltoException);
    EXPECT_THROW(AS4678EarthquakeCategoryName(3), TKeltoException);
}

} // namespace glossary_test
} // namespace kelto
