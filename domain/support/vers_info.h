#pragma once
// The program's version strings: company, description, version numbers,
// names and copyright, read by key or by index.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelto {

class TVersionInfo {
public:
    // LanguageID 0x040904E4 (US English, code page 1252), FileName empty,
    // and the running program opened.
    TVersionInfo();

    // An empty name means the running program, the only file that carries
    // these strings; any other file reads empty strings. FileName is kept.
    void OpenFile(const std::string& FName);
    // Every key reads empty afterwards; FileName becomes empty.
    void Close();

    // The value of a key, letter case ignored; empty when unknown.
    std::string GetKey(const std::string& KName) const;
    // 1 CompanyName, 2 FileDescription, 3 FileVersion, 4 InternalName,
    // 5 LegalCopyRight, 6 OriginalFileName, 7 ProductName, 8 ProductVersion;
    // empty outside 1..8.
    std::string GetInfoByIndex(int index) const;

    const std::string& FileName() const { return FFileName; }
    // FileName := value, or the running program's path when value is empty;
    // then OpenFile(value).
    void SetFileName(const std::string& value);

    // Kept for callers; lookups do not depend on it.
    std::uint32_t LanguageID() const { return FLanguageID; }
    void SetLanguageID(std::uint32_t value) { FLanguageID = value; }

    std::string CompanyName() const { return GetInfoByIndex(1); }
    std::string FileDescription() const { return GetInfoByIndex(2); }
    std::string FileVersion() const { return GetInfoByIndex(3); }
    std::string InternalName() const { return GetInfoByIndex(4); }
    std::string LegalCopyRight() const { return GetInfoByIndex(5); }
    std::string OriginalFileName() const { return GetInfoByIndex(6); }
    std::string ProductName() const { return GetInfoByIndex(7); }
    std::string ProductVersion() const { return GetInfoByIndex(8); }

private:
    std::string FFileName;
    std::uint32_t FLanguageID = 0x040904E4;
    bool FHasInfo = false;
};

// major × 1000 + minor of a file version text: the leading digits, then the
// digits after the first non-digit ("6.21.0.0" → 6021, "1.32.3.5602" → 1032).
int ProgramNumber(std::string_view fileVersion);

// The database schema version of this program: major * 1000 + minor.
int SchemaVersionNumber();

} // namespace kelto
