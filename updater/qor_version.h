#pragma once
// The updater's single object: one run of one mode, ending in an exit code.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

#include "updater/update_rules.h"

namespace kelto::updater {

struct TQorVersionOptions {
    // The read-only defaults beside the program; empty: ProgramFolder().
    std::string DefaultsFile;
    // The per-user file that overrides it key by key; empty: the product's
    // entry in the user's settings folder.
    std::string UserFile;
    int ListTimeoutMs = 10000;     // without data: list, signature, HEAD
    int DownloadTimeoutMs = 60000; // without data: the installer
    QList<QSslCertificate> ExtraCaCertificates;
    // Hands the verified installer to the desktop; empty: QDesktopServices.
    std::function<bool(const QString& path)> Opener;
    // Told of each step of the download (received, HEAD length).
    std::function<void(qint64 received, qint64 total)> Progress;
};

class TQorVersion {
public:
    TQorVersion(TUpdaterParams params, TQorVersionOptions options = {});
    // Runs the mode; never throws.
    int Process();

    std::string DefaultsFileName() const { return FDefaultsFile; }
    std::string UserFileName() const { return FUserFile; }

private:
    int DoCheck();
    int DoUpdate();
    int DoInstall();
    std::string Setting(const std::string& key) const;
    // The list, fetched and verified; nullopt (logged) on any failure.
    std::optional<std::vector<std::string>> LoadSkuList();
    QUrl ServerUrl(const QString& name) const;

    TUpdaterParams FParams;
    TQorVersionOptions FOptions;
    std::string FDefaultsFile;
    std::string FUserFile;
};

// base64 of a DER SubjectPublicKeyInfo holding an Ed25519 key; true when
// signature is that key's signature of data.
bool VerifyEd25519(const std::string& publicKeyBase64, const QByteArray& data, const QByteArray& signature);

// The per-user config file of product under configBase: the entry named like
// the product without regard to case, else the lower-case product name.
std::string UserConfigFile(const std::string& configBase, const std::string& product);

} // namespace kelto::updater
