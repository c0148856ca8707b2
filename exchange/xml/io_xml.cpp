/*
 * Converts between domain objects and XML documents held in pugixml. Text helpers give floats,
 * date-times, GUIDs, integers and booleans a fixed text form, and read that form back with checks.
 * TIOXml owns one document, FXml. Loading reads at most FFileSizeLimit bytes, settles the encoding
 * and replaces FXml only after a successful parse. Saving refuses output above that same limit.
 * WriteObject and ReadFields walk the field list that the object itself supplies, reusing the
 * member FFieldList, so the two stay symmetric field by field. In strict mode any absent field
 * makes ReadFields throw.
 */
#include "exchange/xml/io_xml.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "domain/support/replace_file.h"
#include "domain/support/srw_const.h"

namespace kelto {

namespace {

// "256 MiB", or the bytes when not a whole number of MiB.
std::string SizeText(std::uintmax_t bytes) {
    // For example, 33554432 bytes gives "32 MiB", while 1000 gives "1000 bytes".
    constexpr std::uintmax_t kMiB = 1024u * 1024u;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

// Only A–Z are folded. Bytes of multi-byte UTF-8 characters pass unchanged, so names compare
// case-insensitively only in their ASCII letters.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualCI(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The node's path is appended so that the message shows where in the document the bad value sits.
[[noreturn]] void Refuse(const std::string& message, pugi::xml_node where) {
    throw EXmlConvertError(message + " in " + NodePath(where));
}

// Rounds the decimal digits half away from zero so that `keep` of them stay;
// a carry out of the first digit adds one in front (and moves the point).
void RoundDigits(std::string& digits, int& point, int keep) {
    // A negative keep means the rounding place lies above the first digit, so the value rounds to
    // nothing, which XmlFloatText prints as "0".
    if (keep < 0) {
        digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= digits.size()) return;
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    // The carry runs from the last kept digit leftwards. For example, "1999" kept to 2 digits
    // gives "20", and "99" kept to 1 gives "10" with point one larger.
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
        } else {
            ++digits[static_cast<std::size_t>(i)];
            break;
        }
    }
    if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++point;
    }
}

// Day number (days since 1899-12-30) as a civil date.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    // The day number is shifted onto the algorithm's own count, which then splits into 400-year
    // eras. The division is floored for negative days.
    z += 719468 - 25569;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months are counted from March, with mp 0 standing for March, so January and February belong
    // to the next year; that is why m <= 2 adds one to y.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The sign stays outside the zero padding, so Pad(-5, 4) gives "-0005".
std::string Pad(long long v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

// This reads a fixed-width field at a fixed offset. It gives nothing if the text is too short or
// any character there is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return std::nullopt;
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

bool ValidDate(int y, int m, int d) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    // This is the Gregorian leap rule, so 1900 has no 29 February while 2000 does.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// windows-1252 bytes 0x80..0x9F; the rest of the code page is ISO-8859-1.
const char16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Bytes from 0xA0 up keep their value as the code point, and 0x80–0x9F go through the table. Every
// result is below 0x10000, so at most 3 UTF-8 bytes are written per input byte.
std::string Cp1252ToUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    for (unsigned char c : in) {
        char32_t u = c;
        if (c >= 0x80 && c < 0xA0) u = kCp1252High[c - 0x80];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Offset of the first byte that breaks UTF-8, or npos.
std::size_t InvalidUtf8At(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t u = 0;
        // A lone continuation byte (0x80–0xBF) or a lead byte from 0xF8 up falls through to the
        // final else and is reported.
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            u = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            u = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            u = c & 0x07;
        } else {
            return i;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return i;
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            u = (u << 6) | (cc & 0x3F);
        }
        // This rejects overlong forms, values above U+10FFFF and surrogates. For example, C0 80
        // decodes to 0, which is below 0x80, so the offset of the C0 byte is returned.
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (u < least[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return i;
        i += n + 1;
    }
    return std::string_view::npos;
}

// The encoding named in the XML declaration at the start of bytes, or "".
std::string DeclaredEncoding(std::string_view bytes) {
    // This is read only when the bytes begin with a declaration. Without a closing "?>", decl is
    // empty and nothing is found.
    if (bytes.substr(0, 5) != "<?xml") return {};
    const std::size_t end = bytes.find("?>");
    const std::string_view decl = bytes.substr(0, end == std::string_view::npos ? 0 : end);
    const std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    // The value is taken between the first quote after "encoding" and the next quote of the same
    // kind, so encoding='latin1' gives "latin1".
    std::size_t i = decl.find_first_of("\"'", at);
    if (i == std::string_view::npos) return {};
    const char quote = decl[i];
    const std::size_t close = decl.find(quote, i + 1);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(i + 1, close - i - 1));
}

// When one of these marks starts the bytes, LoadFromBytes leaves decoding to pugixml's automatic
// detection.
bool HasUnicodeMark(std::string_view b) {
    const auto starts = [b](std::string_view p) { return b.substr(0, p.size()) == p; };
    using namespace std::string_view_literals;
    return starts("\xEF\xBB\xBF"sv) || starts("\xFF\xFE"sv) || starts("\xFE\xFF"sv) || starts("\x00\x00\xFE\xFF"sv);
}

} // namespace

// This returns the first element child whose name matches in any ASCII letter case, or a null
// node.
pugi::xml_node ChildCI(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && EqualCI(child.name(), name)) return child;
    return {};
}

std::vector<pugi::xml_node> ChildrenCI(pugi::xml_node node, std::string_view name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && EqualCI(child.name(), name)) out.push_back(child);
    return out;
}

std::string NodePath(pugi::xml_node node) {
    std::string path;
    // The walk climbs to the root element and stops at the document node, which is not an element.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        std::string part = n.name();
        int index = 0;
        int same = 0;
        // Siblings are counted by exact name. An index in brackets, counted from 1, is added only
        // when more than one sibling shares the name, as in "bdf/SRWUnit[2]/Height".
        for (pugi::xml_node s : n.parent().children(n.name())) {
            ++same;
            if (s == n) index = same;
        }
        if (same > 1) part += "[" + std::to_string(index) + "]";
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

std::string XmlFloatText(double v) {
    // A failed outcome is an empty element; an unbounded one is the XML
    // Schema's "INF". Both read back only into computed values.
    if (std::isnan(v)) return {};
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as v, such as
    // "1.2345678901e+03". The digits and the exponent are split out from that form.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exp = sci.substr(e + 1);
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    int point = exponent + 1; // digits before the decimal point
    // The value is rounded first to 6 places after the point and then to 15 significant digits.
    // For example, 1234.5678901 becomes digits "1234567890" with point 4, and after the zeros are
    // stripped it prints as "1234.56789". Likewise, 0.0000006 rounds up to "0.000001".
    RoundDigits(digits, point, point + 6);
    RoundDigits(digits, point, 15);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return "0";
    std::string out = negative ? "-" : "";
    // Values of 10^15 and above are written as one digit, the remaining digits and an exponent, so
    // 1e20 is printed as "1e+20".
    if (point > 15) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "e+" + std::to_string(point - 1);
        // Within half a unit of the 15th digit of the largest double, the
        // rounding overshoots it; the exact shortest form still reads back.
        if (!ReadXmlFloat(out)) {
            const auto exact = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, static_cast<std::size_t>(exact.ptr - buf));
        }
    } else if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

std::optional<double> ReadXmlFloat(std::string_view text) {
    // A comma is taken as the decimal point, so "3,5" reads as 3.5. The whole trimmed text must
    // parse, and infinities and NaN are refused here.
    std::string t(Trim(text));
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty()) return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> ReadXmlOutcome(std::string_view text) {
    std::string t(Trim(text));
    // An empty element reads back as NaN, which matches the way XmlFloatText writes NaN.
    if (t.empty()) return std::numeric_limits<double>::quiet_NaN();
    if (const std::optional<double> v = ReadXmlFloat(t)) return v;
    // "INF", "-INF" and "NaN", and the forms older builds wrote ("inf", "nan").
    std::string_view rest = t;
    const bool negative = !rest.empty() && rest.front() == '-';
    // This accepts either sign and any letter case, so "+INF" gives positive infinity and "-nan"
    // gives NaN.
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    if (EqualCI(rest, "inf") || EqualCI(rest, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (EqualCI(rest, "nan")) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

std::string XmlDateText(TDateTime v) {
    // The whole days are floored and the rest becomes milliseconds. If rounding reaches a full
    // day, the value carries into the next day at midnight.
    long long days = static_cast<long long>(std::floor(v));
    long long ms = std::llround((v - static_cast<double>(days)) * 86400000.0);
    if (ms >= 86400000) {
        ++days;
        ms -= 86400000;
    }
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    std::string out = Pad(y, 4) + "-" + Pad(m, 2) + "-" + Pad(d, 2);
    // A value that falls exactly at midnight is written as a date only. For example, 1.5 gives
    // 1899-12-31T12:00:00.000Z.
    if (ms == 0) return out;
    return out + "T" + Pad(ms / 3600000, 2) + ":" + Pad(ms / 60000 % 60, 2) + ":" + Pad(ms / 1000 % 60, 2) + "." +
           Pad(ms % 1000, 3) + "Z";
}

TIOXml::TIOXml(std::string_view rootname) {
    // Every new document starts with a UTF-8 declaration. A root element of the given name follows
    // unless the name is empty.
    pugi::xml_node decl = FXml.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    if (!rootname.empty()) FXml.append_child(std::string(rootname).c_str());
}

void TIOXml::Save(const std::string& path) const {
    const std::string bytes = SaveToString();
    // Never write what Load would refuse: the user would keep a file that
    // cannot be opened again.
    if (bytes.size() > FFileSizeLimit)
        throw TKeltoWarning("Cannot write file '" + path + "': it would be larger than " + SizeText(FFileSizeLimit) +
                            ", which is more than can be loaded again");
    // A nonzero return from ReplaceFile is treated as an error number and put into the message.
    if (const int error = ReplaceFile(path, bytes))
        throw TKeltoException("Cannot write file '" + path + "': " + std::strerror(error));
}

std::string TIOXml::SaveToString() const {
    std::ostringstream out;
    // The output is indented by two spaces, and control characters that XML text cannot hold are
    // left out.
    FXml.save(out, "  ", pugi::format_indent | pugi::format_skip_control_chars, pugi::encoding_utf8);
    return out.str();
}

std::string ReadFileBytes(const std::string& path, std::uintmax_t maxBytes) {
    const auto tooLarge = [&] {
        return TKeltoWarning("The file '" + path + "' is larger than " + SizeText(maxBytes) + ", cannot import");
    };
    std::error_code ec;
    // The size is checked up front only when the filesystem reports one. When it cannot, the error
    // code stays set and only the chunk loop below enforces the limit.
    if (std::filesystem::is_directory(path, ec))
        throw TKeltoException("Cannot open file '" + path + "': it is a folder, not a file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) throw tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TKeltoException("Cannot open file '" + path + "'");
    std::string bytes;
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    // Bounded as well: a file that grew since its size was taken, or a
    // device that reports none, is never read past the limit.
    try {
        char chunk[65536];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
            // A file of exactly maxBytes is accepted, while one more byte fails.
            if (bytes.size() > maxBytes) throw tooLarge();
        }
    } catch (const std::ios_base::failure&) {
        throw TKeltoException("Cannot read file '" + path + "'");
    }
    if (in.bad()) throw TKeltoException("Cannot read file '" + path + "'");
    return bytes;
}

// Load and Save share FFileSizeLimit, so any file that Save writes stays within what Load accepts.
void TIOXml::Load(const std::string& path) { LoadFromBytes(ReadFileBytes(path, FFileSizeLimit), "'" + path + "'"); }

void TIOXml::LoadFromBytes(std::string bytes, const std::string& what) {
    pugi::xml_encoding encoding = pugi::encoding_auto;
    // Without a byte-order mark, the declared encoding decides. windows-1252 is converted to UTF-8
    // here, Latin-1 is passed to pugixml, an absent or UTF-8 declaration is treated as UTF-8, and
    // any other encoding is refused.
    if (!HasUnicodeMark(bytes)) {
        const std::string declared = DeclaredEncoding(bytes);
        if (EqualCI(declared, "windows-1252") || EqualCI(declared, "cp1252")) {
            bytes = Cp1252ToUtf8(bytes);
            encoding = pugi::encoding_utf8;
        } else if (EqualCI(declared, "iso-8859-1") || EqualCI(declared, "latin1")) {
            encoding = pugi::encoding_latin1;
        } else if (declared.empty() || EqualCI(declared, "utf-8") || EqualCI(declared, "utf8")) {
            encoding = pugi::encoding_utf8;
        } else {
            throw TKeltoWarning("The file " + what + " declares the encoding '" + declared + "', which cannot be read");
        }
        // UTF-8 input is checked here so that the warning can name the offset of the first bad
        // byte.
        if (encoding == pugi::encoding_utf8) {
            const std::size_t bad = InvalidUtf8At(bytes);
            if (bad != std::string::npos)
                throw TKeltoWarning("The file " + what + " is not valid UTF-8 text (at offset " + std::to_string(bad) +
                                    ")");
        }
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result res =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, encoding);
    if (!res)
        throw TKeltoException("The file " + what + " is not well-formed XML: " + res.description() + " at offset " +
                              std::to_string(res.offset));
    if (!doc.document_element()) throw TKeltoException("The file " + what + " is not well-formed XML: no root element");
    // The parse goes into a local document, so a failed load leaves the previous contents of FXml
    // untouched.
    FXml.reset(doc);
}

pugi::xml_node TIOXml::WriteObject(pugi::xml_node node, const std::string& name, TLmDomain& obj) {
    FFieldList.clear();
    obj.GetFieldList(FFieldList);
    pugi::xml_node element = node.append_child(name.c_str());
    // Each field becomes a child element named after the field. An empty text leaves the element
    // empty, which is how blobs and NaN floats are written.
    for (TIOField* f : FFieldList) {
        pugi::xml_node col = element.append_child(f->Name());
        std::string text;
        switch (f->IOType()) {
        case ioString:
        case ioMemo:
        case ioGUID: text = f->AsString(); break;
        case ioInteger:
        case ioInt64: text = std::to_string(f->AsInt64()); break;
        case ioFloat: text = XmlFloatText(f->AsFloat()); break;
        case ioDate:
        case ioTime:
        case ioTimeStamp: text = XmlDateText(f->AsFloat()); break;
        case ioBoolean: text = f->AsBoolean() ? "true" : "false"; break;
        case ioBlob: break;
        }
        if (!text.empty()) col.text().set(text.c_str());
    }
    return element;
}

int TIOXml::ReadFields(TLmDomain& obj, pugi::xml_node node) {
    FFieldList.clear();
    obj.GetFieldList(FFieldList);
    int missing = 0;
    for (TIOField* f : FFieldList) {
        // Fields are looked up with letter case ignored. Every field that is present is read
        // before strict mode reports the absent ones.
        pugi::xml_node col = ChildCI(node, f->Name());
        if (!col) {
            ++missing;
            continue;
        }
        ReadValue(*f, col);
    }
    if (missing > 0 && FStrict) throw TKeltoException("1 or more unmatched fields for " + std::string(node.name()));
    return missing;
}

void TIOXml::ReadValue(TIOField& field, pugi::xml_node node) {
    const std::string_view text = node.child_value();
    switch (field.IOType()) {
    case ioString:
    case ioMemo: field.SetText(text); break;
    case ioGUID: {
        // A blank identifier is stored as empty. Any other text must reduce to the canonical form,
        // or the value is refused.
        if (Trim(text).empty()) {
            field.SetText("");
            break;
        }
        const std::optional<std::string> guid = CanonicalGuid(text);
        if (!guid) Refuse("Invalid identifier '" + std::string(text) + "'", node);
        field.SetText(*guid);
        break;
    }
    case ioInteger:
    case ioInt64: {
        const std::string_view t = Trim(text);
        std::string_view digits = t;
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
        std::int64_t v = 0;
        std::string number(t.substr(0, t.size()));
        if (!number.empty() && number.front() == '+') number.erase(0, 1);
        const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
        // The text must be trimmed, carry an optional sign, start with a digit and parse
        // completely. " 7 " reads as 7, while "12.5" stops at the point and is refused. For
        // ioInteger, "3000000000" is refused because it does not fit 32 bits, but ioInt64 accepts
        // it.
        const bool whole = !digits.empty() && digits.front() >= '0' && digits.front() <= '9' && res.ec == std::errc() &&
                           res.ptr == number.data() + number.size();
        const bool fits = field.IOType() == ioInt64 || (v >= INT32_MIN && v <= INT32_MAX);
        if (!whole || !fits) Refuse("'" + std::string(text) + "' is not a valid integer value", node);
        field.SetNumber(v);
        break;
    }
    case ioFloat: {
        // Outcome fields also accept empty text, INF and NaN, while other float fields need a
        // finite number.
        const std::optional<double> v = field.Outcome() ? ReadXmlOutcome(text) : ReadXmlFloat(text);
        if (!v) throw EXmlNotANumber(std::string(text), NodePath(node));
        field.SetFloat(*v);
        break;
    }
    case ioDate:
    case ioTime:
    case ioTimeStamp: {
        // The date is read at fixed offsets as YYYY-MM-DD. A time is read only from text longer
        // than 16 characters, in the form YYYY-MM-DDThh:mm:ss.fff.
        const auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
        if (!y || !m || !d || !ValidDate(*y, *m, *d)) Refuse("Cannot convert value to date", node);
        int hh = 0, mi = 0, ss = 0, ms = 0;
        if (text.size() > 16) {
            const auto h = Digits(text, 11, 2), n = Digits(text, 14, 2);
            if (!h || !n || *h > 23 || *n > 59) Refuse("Cannot convert value to date", node);
            hh = *h;
            mi = *n;
            // Seconds and milliseconds default to 0 when they are absent or not digits, but
            // seconds above 59 are refused.
            ss = Digits(text, 17, 2).value_or(0);
            ms = Digits(text, 20, 3).value_or(0);
            if (ss > 59) Refuse("Cannot convert value to date", node);
        }
        field.SetFloat(EncodeDateTime(*y, *m, *d, hh, mi, ss, ms));
        break;
    }
    case ioBoolean: {
        // Only the first character is checked, in any letter case, so "Yes", "true" and "1" read
        // as 1, and "No", "false" and "0" read as 0. Empty text is refused.
        const char c = text.empty() ? '\0' : FoldAscii(text.front());
        if (c == '0' || c == 'f' || c == 'n')
            field.SetNumber(0);
        else if (c == '1' || c == 't' || c == 'y')
            field.SetNumber(1);
        else
            Refuse("Cannot convert value to bool", node);
        break;
    }
    case ioBlob: break;
    }
}

} // namespace kelto
