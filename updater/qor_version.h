#pragma once
// The updater's single object: one run of one mode, ending in an exit code.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "updater/update_rules.h"

namespace kelto::updater {

struct TQorVersionOptions {
    // The installation's read-only defaults, the only place the download
    // server and the signing key are read from; empty: "<product>.config" in
    // ProgramFolder().
    std::string DefaultsFile;
    // The per-user file; only its "sku" is read (and written by /update).
    // Empty: the product's entry in the user's settings folder.
    std::string UserFile;
    int ListTimeoutMs = 10000;     // without data: list, signature, HEAD
    int ListLimitMs = 30000;       // in all: list, signature, HEAD, each
    int DownloadTimeoutMs = 60000; // without data: the installer
    // In all, the installer: the floor plus its listed size at the rate,
    // never more than the cap. The main program's wait is longer still.
    std::int64_t DownloadFloorMs = 10 * 60 * 1000;
    std::uint64_t DownloadMinBytesPerSecond = 32 * 1024;
    std::int64_t DownloadCapMs = 4ll * 60 * 60 * 1000;
    QList<QSslCertificate> ExtraCaCertificates;
    // Hands the verified installer to the desktop; empty: QDesktopServices.
    std::function<bool(const QString& path)> Opener;
    // Told of each step of the download (received, HEAD length).
    std::function<void(qint64 received, qint64 total)> Progress;
};

// Why a request ended without its answer.
// CutOff: the connection was lost after the server had begun its answer.
enum class TFetchFault { None, Refused, NoConnection, CutOff, TimedOut, HttpStatus, TooLong, Tls, Canceled, Other };

class TQorVersion {
public:
    TQorVersion(TUpdaterParams params, TQorVersionOptions options = {});
    // Runs the mode; never throws.
    int Process();
    // Ends the run at the next step, or the request now under way; an
    // install run then ends with kExitInstallCanceled and leaves no file.
    void Cancel();

    std::string DefaultsFileName() const { return FDefaultsFile; }
    std::string UserFileName() const { return FUserFile; }

private:
    struct TFetch {
        bool Ok = false;
        TFetchFault Fault = TFetchFault::None;
        int Status = 0;
        QByteArray Body;
        qint64 Length = -1;
    };

    int DoCheck();
    int DoUpdate();
    int DoInstall();
    // From the installation's defaults only.
    std::string Installed(const std::string& key) const;
    // The user's record, else the installation's.
    std::string RecordedSku() const;
    // The list, fetched and verified; nullopt (logged) on any failure, with
    // failure set to the install run's exit code for it.
    std::optional<std::vector<std::string>> LoadSkuList(int& failure);
    QUrl ServerUrl(const QString& name) const;
    // One request waited for in a local loop, ended early when no data comes
    // for stallMs, when it is not done after limitMs, or on Cancel. sink,
    // when given, takes the body as it arrives and returns false to stop;
    // otherwise a body of status 200 is kept up to maxBytes and a longer one
    // fails.
    TFetch Fetch(const QUrl& url, bool head, int stallMs, std::int64_t limitMs, qint64 maxBytes,
                 const std::function<bool(const QByteArray&)>& sink = {});

    TUpdaterParams FParams;
    TQorVersionOptions FOptions;
    std::string FDefaultsFile;
    std::string FUserFile;
    bool FCanceled = false;
    // Aborts the request under way, while there is one.
    std::function<void()> FAbort;
};

// The install run's exit code for a request that failed this way.
int InstallExitCode(TFetchFault fault);

// base64 of a DER SubjectPublicKeyInfo holding an Ed25519 key; true when
// signature is that key's signature of data.
bool VerifyEd25519(const std::string& publicKeyBase64, const QByteArray& data, const QByteArray& signature);

// The per-user config file of product under configBase: the entry named like
// the product without regard to case, else the lower-case product name.
std::string UserConfigFile(const std::string& configBase, const std::string& product);

} // namespace kelto::updater
