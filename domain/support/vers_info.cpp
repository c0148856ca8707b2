/*
 * Answers version keys of the running program from text compiled into it, and turns version text
 * into an integer. TVersionInfo holds a file name and a flag saying whether that file is the
 * running program; only then does GetKey return the compiled value for a key name matched without
 * regard to ASCII case, and GetInfoByIndex looks up the same names by a 1-based position in
 * kVersionKeys. ProgramNumber and SchemaVersionNumber read the first two numbers of version text.
 */
#include "domain/support/vers_info.h"

#include "domain/logging/user_folders.h"
#include "version_config.h"

#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace kelto {

namespace {

struct TVersionKey {
    const char* Name;
    const char* Value;
};

// Index order of GetInfoByIndex.
constexpr std::array<TVersionKey, 8> kVersionKeys{{
    {"CompanyName", KELTO_COMPANY_NAME},
    {"FileDescription", KELTO_PRODUCT_NAME},
    {"FileVersion", KELTO_VERSION_TEXT},
    {"InternalName", KELTO_INTERNAL_NAME},
    {"LegalCopyRight", KELTO_COPYRIGHT},
    {"OriginalFileName", KELTO_INTERNAL_NAME},
    {"ProductName", KELTO_PRODUCT_NAME},
    {"ProductVersion", KELTO_VERSION_TEXT},
}};

bool EqualIgnoringCase(const std::string& a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    // Both strings must end together, so a prefix of a key name matches nothing.
    return i == a.size() && b[i] == '\0';
}

bool IsRunningProgram(const std::string& name) {
    if (name.empty()) return true;
    std::error_code ec;
    // Any path that cannot be compared sets ec, so the result is false.
    return std::filesystem::equivalent(name, ProgramFileName(), ec) && !ec;
}

} // namespace

TVersionInfo::TVersionInfo() { OpenFile(FFileName); }

void TVersionInfo::OpenFile(const std::string& FName) { FHasInfo = IsRunningProgram(FName); }

void TVersionInfo::Close() {
    FHasInfo = false;
    FFileName.clear();
}

std::string TVersionInfo::GetKey(const std::string& KName) const {
    if (!FHasInfo) return {};
    // Matched in table order; the first key whose name matches gives the value.
    for (const TVersionKey& key : kVersionKeys) {
        if (EqualIgnoringCase(KName, key.Name)) return key.Value;
    }
    return {};
}

std::string TVersionInfo::GetInfoByIndex(int index) const {
    if (index < 1 || index > static_cast<int>(kVersionKeys.size())) return {};
    // Example: index 3 is "FileVersion", returned only while the file is the running program.
    return GetKey(kVersionKeys[static_cast<std::size_t>(index - 1)].Name);
}

void TVersionInfo::SetFileName(const std::string& value) {
    // FFileName stores the program's path for an empty value, while OpenFile gets the raw value,
    // and an empty value counts as the running program.
    FFileName = value.empty() ? ProgramFileName() : value;
    OpenFile(value);
}

namespace {

// The number made of the digits at pos, and pos moved past them.
int LeadingNumber(std::string_view text, std::size_t& pos) {
    int value = 0;
    const std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    // Without digits the value stays 0; a digit run too long for int also leaves it 0.
    if (pos > start) std::from_chars(text.data() + start, text.data() + pos, value);
    return value;
}

} // namespace

int ProgramNumber(std::string_view fileVersion) {
    std::size_t pos = 0;
    const int major = LeadingNumber(fileVersion, pos);
    if (pos < fileVersion.size()) ++pos; // the separator
    const int minor = LeadingNumber(fileVersion, pos);
    // Example: "7.12.3" gives major 7, skips the '.', reads minor 12 and returns 7012.
    return major * 1000 + minor;
}

int SchemaVersionNumber() { return ProgramNumber(KELTO_VERSION_TEXT); }

} // namespace kelto
