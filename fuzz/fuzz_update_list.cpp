// The updater's rules on an arbitrary build list and signature: the first
// 64 bytes of the input are the signature, the rest the list, as the
// server would send them. The key made for the run accepts the signature
// only when it is the key's own signature of that list, and always accepts
// that one; every other key text refuses it. The list's rules hold their
// promises: its lines hold '=' and no CR, a line written first is the one
// looked up, a build number reads back as written, builds compare the same
// way round, and installer facts are well formed.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "updater/qor_version.h"
#include "updater/update_rules.h"

namespace {

using namespace kelto::updater;

struct TKeyPair {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key{nullptr, &EVP_PKEY_free};
    std::string PublicBase64;
};

// A fresh key for the run: the rules may not depend on which key it is.
const TKeyPair& RunKey() {
    static const TKeyPair pair = [] {
        TKeyPair p;
        p.Key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
        if (!p.Key) std::abort();
        unsigned char* der = nullptr;
        const int n = i2d_PUBKEY(p.Key.get(), &der);
        if (n <= 0) std::abort();
        p.PublicBase64 = QByteArray(reinterpret_cast<const char*>(der), n).toBase64().toStdString();
        OPENSSL_free(der);
        return p;
    }();
    return pair;
}

QByteArray Sign(const QByteArray& data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char sig[kSignatureBytes];
    std::size_t n = sizeof sig;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, RunKey().Key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), sig, &n, reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<std::size_t>(data.size())) != 1)
        std::abort();
    return QByteArray(reinterpret_cast<const char*>(sig), static_cast<qsizetype>(n));
}

std::string Joined(const std::vector<std::uint32_t>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? "." : "") + std::to_string(parts[i]);
    return text;
}

void CheckSignature(const QByteArray& list, const QByteArray& signature) {
    const std::string& key = RunKey().PublicBase64;
    const QByteArray own = Sign(list);
    KELTO_FUZZ_CHECK(VerifyEd25519(key, list, own));
    KELTO_FUZZ_CHECK(VerifyEd25519(key, list, signature) == (signature == own));
    // The list's bytes as a key, and the key cut short, verify nothing.
    KELTO_FUZZ_CHECK(!VerifyEd25519(list.toStdString(), list, own));
    KELTO_FUZZ_CHECK(!VerifyEd25519(key.substr(0, key.size() / 2), list, own));
}

void CheckList(std::string_view text) {
    const std::vector<std::string> lines = SkuListLines(text);
    for (const std::string& line : lines) {
        KELTO_FUZZ_CHECK(line.find('=') != std::string::npos && line.find('\r') == std::string::npos);
        KELTO_FUZZ_CHECK(LookUpSku(lines, line.substr(0, line.find('='))).has_value());
        const auto build = ParseBuild(line.substr(line.find('=') + 1));
        if (build) {
            KELTO_FUZZ_CHECK(!build->empty());
            KELTO_FUZZ_CHECK(ParseBuild(Joined(*build)) == build);
        }
    }

    // A line written before the list is the one its name finds.
    const std::string name = "kelto";
    const std::string value = lines.empty() ? std::string("1.0") : lines.front().substr(lines.front().find('=') + 1);
    const auto found = LookUpSku(SkuListLines(name + "=" + value + "\r\n" + std::string(text)), "KELTO");
    KELTO_FUZZ_CHECK(found == value);

    // Builds compare the same way round; an equal build is not newer.
    const std::optional<std::string> listed = LookUpSku(lines, "kelto");
    const std::string recorded = value;
    const TBuildVerdict there = CompareBuilds(recorded, listed);
    if (listed && (there == TBuildVerdict::Newer || there == TBuildVerdict::NotNewer)) {
        const TBuildVerdict back = CompareBuilds(*listed, recorded);
        KELTO_FUZZ_CHECK(back == TBuildVerdict::Newer || back == TBuildVerdict::NotNewer);
        KELTO_FUZZ_CHECK(!(there == TBuildVerdict::Newer && back == TBuildVerdict::Newer));
        KELTO_FUZZ_CHECK(CompareBuilds(*listed, listed) == TBuildVerdict::NotNewer);
    }
    const int check = CheckResult(recorded, listed);
    KELTO_FUZZ_CHECK(check == kExitSame || check == kExitDiffers);

    if (const auto facts = InstallerFacts(lines, "kelto.deb")) {
        KELTO_FUZZ_CHECK(facts->Sha256.size() == 64);
        for (char c : facts->Sha256) KELTO_FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        KELTO_FUZZ_CHECK(facts->Size >= 1 && facts->Size <= kMaxInstallerBytes);
    }
}

} // namespace

KELTO_FUZZ_TARGET(update_list) {
    const std::size_t cut = size < kSignatureBytes ? size : kSignatureBytes;
    const QByteArray signature(reinterpret_cast<const char*>(data), static_cast<qsizetype>(cut));
    const QByteArray list(reinterpret_cast<const char*>(data + cut), static_cast<qsizetype>(size - cut));
    CheckSignature(list, signature);
    CheckList(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
    return 0;
}
