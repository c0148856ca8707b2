/*
 * Holds the glossary logic shared by every design code. Get and Heading read an equation for
 * display. SetTerm splits an entry text into the Term cursor fields, using TakeField and CutUtf8.
 * Group membership comes from the FGroupSets bitsets that MakeEqNumSet builds. Heading goes
 * through the virtual Crack, so it overwrites whatever cursor was loaded last.
 */
#include "analysis/base_glossary.h"

#include <cstddef>

namespace kelto {

namespace {

// The clause limit SetTerm passes to CutUtf8.
constexpr std::size_t MaxTermEqBytes = 255;

// Continuation bytes have the bit pattern 10xxxxxx, so a cut placed on one would split a
// character.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest prefix of at most maxBytes bytes that ends on a character
// boundary.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Example: a limit of 255 that falls on the second byte of a two-byte character steps back one
    // byte, so the result keeps 254 bytes. A text made only of continuation bytes gives an empty
    // result.
    std::size_t end = maxBytes;
    while (end > 0 && IsUtf8Continuation(text[end])) --end;
    return text.substr(0, end);
}

// The field before the next '|' and the rest after it; the whole text and
// nothing when there is no '|'.
std::string_view TakeField(std::string_view& rest) {
    const std::size_t bar = rest.find('|');
    std::string_view field = rest.substr(0, bar);
    // Example: "a|b" gives "a" and leaves "b". The next call gives "b" and leaves nothing, and any
    // further call gives an empty field.
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    return field;
}

} // namespace

TEquationEntry TBaseGlossary::Get(BaseEqEnum eqnum) const {
    const auto found = FDict.find(eqnum);
    // Returns the stored record by value, or a default-built record when the number is absent.
    return found == FDict.end() ? TEquationEntry{} : found->second;
}

std::string TBaseGlossary::Heading(BaseEqEnum eqnum) {
    Crack(eqnum);
    std::string heading = TermName;
    // A pure number gets no unit part. For example, symbol "Kab" with clause "6-3" gives
    // "Kab|[6-3]".
    if (TermMsr != mcnop) {
        heading += "|(";
        heading += MeasureUnitLabel(TermMsr, false);
        heading += ')';
    }
    heading += "|[";
    heading += TermEq;
    heading += ']';
    return heading;
}

void TBaseGlossary::SetTerm(std::string_view text) {
    std::string_view rest = text;
    TermName = TakeField(rest);
    TermDesc = TakeField(rest);
    const std::string_view measureName = TakeField(rest);
    // The clause is everything after the third separator.
    TermEq = CutUtf8(rest, MaxTermEqBytes);
    const mcEnum measure = mcEnumFromName(measureName);
    // Any parsed kind whose name is empty is stored as mcnop, so callers only ever see a named
    // kind or mcnop.
    TermMsr = mcEnumName(measure).empty() ? mcnop : measure;
}

void TBaseGlossary::ClearTerm() {
    TermName.clear();
    TermDesc.clear();
    TermEq.clear();
    TermMsr = mcnop;
}

EqNumSet TBaseGlossary::GroupSet(EEquationGroup eg) const {
    const int index = static_cast<int>(eg);
    // Guards the array index against enum values cast from out-of-range integers.
    if (index < 0 || index >= EquationGroupCount) return {};
    return FGroupSets[static_cast<std::size_t>(index)];
}

bool TBaseGlossary::InGroupSet(int eqnum, EEquationGroup eg) const {
    // The bitset has 256 bits, so this range check keeps test() from throwing std::out_of_range.
    if (eqnum < 0 || eqnum > 255) return false;
    return GroupSet(eg).test(static_cast<std::size_t>(eqnum));
}

EqNumSet MakeEqNumSet(std::initializer_list<TEqRange> ranges) {
    EqNumSet set;
    for (const TEqRange& range : ranges)
        for (int n = range.First; n <= range.Last; ++n)
            if (n >= 1 && n <= 255) set.set(static_cast<std::size_t>(n));
    return set;
}

} // namespace kelto
