/*
 * Splits the CR LF lines of a written DXF file and groups the code and value pairs of its ENTITIES
 * section into entities, each a type with its codes and values in file order. Tests can then pick
 * entities by layer and type and read single codes, vertices or the full MTEXT text. DxfEntities
 * builds on DxfLines and reads pairs from the start of the file. It skips everything before the
 * ENTITIES marker and stops at that section's ENDSEC. OnLayer and Texts filter what DxfEntities
 * returns.
 */
#pragma once
// Reads a written DXF file back into its entities, for assertions on what
// was drawn.

#include <charconv>
#include <map>
#include <string>
#include <vector>

namespace kelto::test {

struct TDxfEntity {
    std::string Type;
    std::vector<std::pair<int, std::string>> Codes;

    std::string Get(int code, int nth = 0) const {
        for (const auto& [c, v] : Codes)
            if (c == code && nth-- == 0) return v;
        return "<none>";
    }
    bool Has(int code) const { return Get(code) != "<none>"; }
    std::string Layer() const { return Get(8); }
    // The whole MTEXT value: the pieces of code 3 then code 1.
    std::string Text() const {
        std::string text;
        for (const auto& [c, v] : Codes)
            if (c == 3 || c == 1) text += v;
        return text;
    }
    // Pairs each code 10 with a code 20 that directly follows it, giving x and y as text. A 10
    // without a 20 right after it is skipped.
    std::vector<std::pair<std::string, std::string>> Vertices() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (std::size_t i = 0; i + 1 < Codes.size(); ++i)
            if (Codes[i].first == 10 && Codes[i + 1].first == 20)
                out.emplace_back(Codes[i].second, Codes[i + 1].second);
        return out;
    }
};

// The lines of a file, CR LF stripped; `bad` set when a line lacks its CR.
inline std::vector<std::string> DxfLines(const std::string& bytes, bool* bad = nullptr) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // A line without a trailing CR is kept whole and sets bad. A final LF leaves no empty line
        // after it, because the loop ends when start reaches the size.
        if (line.empty() || line.back() != '\r') {
            if (bad) *bad = true;
        } else {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

inline std::vector<TDxfEntity> DxfEntities(const std::string& bytes) {
    const auto lines = DxfLines(bytes);
    std::vector<TDxfEntity> out;
    bool inside = false;
    // Steps two lines at a time, code then value. An odd line left at the end is dropped.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        int code = -1;
        const std::string& c = lines[i];
        std::size_t b = c.find_first_not_of(' ');
        // Group codes are right-aligned with leading spaces, which from_chars does not skip. A
        // code that cannot be parsed stays -1 and is stored that way.
        if (b != std::string::npos) std::from_chars(c.data() + b, c.data() + c.size(), code);
        const std::string& v = lines[i + 1];
        if (code == 2 && v == "ENTITIES") {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (code == 0) {
            if (v == "ENDSEC") break;
            // Code 0 opens a new entity whose type is its value. Codes that come before the first
            // entity are discarded.
            out.push_back({v, {}});
        } else if (!out.empty()) {
            out.back().Codes.emplace_back(code, v);
        }
    }
    return out;
}

inline std::vector<TDxfEntity> OnLayer(const std::vector<TDxfEntity>& all, const std::string& layer,
                                       const std::string& type = "") {
    std::vector<TDxfEntity> out;
    for (const auto& e : all)
        if (e.Layer() == layer && (type.empty() || e.Type == type)) out.push_back(e);
    return out;
}

inline std::vector<std::string> Texts(const std::vector<TDxfEntity>& all, const std::string& layer) {
    std::vector<std::string> out;
    for (const auto& e : OnLayer(all, layer, "MTEXT")) out.push_back(e.Text());
    return out;
}

} // namespace kelto::test
