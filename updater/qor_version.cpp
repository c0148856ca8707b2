/*
 * Checks for, records and downloads new builds from a server whose address and Ed25519 key come
 * only from the installed defaults file. Process picks the mode, and each mode first calls
 * LoadSkuList, which accepts the build list only when its detached signature verifies. Fetch runs
 * one request in a local event loop with stall and overall timers, a redirect check and an abort
 * hook for Cancel, and sorts every ending into a TFetchFault. DoInstall streams the installer to
 * an unnamed file, checks its size and SHA-256 against the list, names it, then opens it.
 */
#include "updater/qor_version.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <filesystem>
#include <memory>

#include "domain/logging/logging.h"
#include "domain/logging/user_folders.h"
#include "domain/support/ini_file.h"

namespace kelto::updater {

namespace {

const char* const kUserAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1";
const char* const kListName = "productSKUs.txt";
const char* const kMissing = "\x01";
// Each hop up to this count also passes the redirected handler in Fetch.
constexpr int kMaxRedirects = 5;

void Log(const std::string& text) { LogMessage("Updater: " + text, 0); }

bool Allowed(const QUrl& url) {
    QString host = url.host(QUrl::FullyEncoded);
    // IPv6 literals come from host() without brackets; they are wrapped as in a URL, so ::1
    // becomes [::1] before the transport check.
    if (host.contains(':')) host = "[" + host + "]";
    return url.isValid() && IsAllowedTransport(url.scheme().toStdString(), host.toStdString());
}

// Log lines leave out any user name, password and query of the address.
std::string Shown(const QUrl& url) { return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString(); }

std::string Seconds(std::int64_t ms) {
    // Whole seconds print in seconds, anything else in milliseconds: 30000 gives "30 s" and 2500
    // gives "2500 ms".
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// Errors that mean the server could not be reached at all.
bool IsConnectionError(QNetworkReply::NetworkError error) {
    // Fetch uses this with the HTTP status to tell NoConnection from CutOff.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return true;
    default: return false;
    }
}

// Closes a descriptor on every way out.
class TFd {
public:
    // Takes ownership of fd; a negative value means there is nothing to close.
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0) ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    // Close reports the result, which the destructor cannot. The descriptor is cleared first, so
    // the destructor never closes it a second time, even when close fails.
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int FFd;
};

// The SHA-256 of the whole file behind fd, read from its start; empty when
// it cannot be read.
std::string Sha256Of(int fd) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // pread reads at an explicit offset and leaves the file position alone, which the writes moved
    // to the end, so no seek is needed.
    off_t offset = 0;
    while (true) {
        const ssize_t n = ::pread(fd, buffer.data(), static_cast<size_t>(buffer.size()), offset);
        if (n < 0) {
            // Interrupted by a signal: the same read is tried again.
            if (errno == EINTR) continue;
            return {};
        }
        if (n == 0) break;
        hash.addData(QByteArrayView(buffer.constData(), n));
        offset += n;
    }
    return hash.result().toHex().toStdString();
}

// write may take only part of the buffer; the loop goes on from where it stopped until every byte
// is written, retrying on EINTR, and false means a real write error.
bool WriteAllTo(int fd, const QByteArray& chunk) {
    const char* p = chunk.constData();
    qsizetype left = chunk.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

std::string Lower(std::string s) {
    // Lower-cases byte by byte; the cast to unsigned char keeps bytes above 127 in the range
    // tolower accepts.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Checks an Ed25519 signature over data with a key given as base64 of a DER public key. A
// signature of any length other than kSignatureBytes, bad base64, a key of another type or any
// OpenSSL failure gives false.
bool VerifyEd25519(const std::string& publicKeyBase64, const QByteArray& data, const QByteArray& signature) {
    if (signature.size() != static_cast<qsizetype>(kSignatureBytes)) return false;
    const QByteArray der =
        QByteArray::fromBase64(QByteArray::fromStdString(publicKeyBase64), QByteArray::AbortOnBase64DecodingErrors);
    if (der.isEmpty()) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    // d2i_PUBKEY advances p; the unique_ptr frees the key on every return.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(d2i_PUBKEY(nullptr, &p, der.size()), &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the digest argument is null and the whole message is
    // verified in one EVP_DigestVerify call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}

// Finds the product's folder under configBase case-insensitively and keeps its spelling on disk.
// With no match, or when the folder cannot be listed, ec is set, the loop does not run and the
// lower-case name is used. The file name is always lower case: product Kelto with a folder KELTO
// gives configBase/KELTO/kelto.config.
std::string UserConfigFile(const std::string& configBase, const std::string& product) {
    namespace fs = std::filesystem;
    std::string entry = Lower(product);
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(configBase, ec)) {
        if (Lower(item.path().filename().string()) == Lower(product)) {
            entry = item.path().filename().string();
            break;
        }
    }
    return configBase + "/" + entry + "/" + Lower(product) + ".config";
}

// Maps a fetch fault to an install exit code; faults without their own case become
// kExitInstallFailed.
int InstallExitCode(TFetchFault fault) {
    switch (fault) {
    case TFetchFault::NoConnection: return kExitNoConnection;
    case TFetchFault::CutOff: return kExitCutOff;
    case TFetchFault::TimedOut: return kExitTimedOut;
    case TFetchFault::HttpStatus: return kExitServerRefused;
    case TFetchFault::Canceled: return kExitInstallCanceled;
    default: return kExitInstallFailed;
    }
}

TQorVersion::TQorVersion(TUpdaterParams params, TQorVersionOptions options)
    : FParams(std::move(params)), FOptions(std::move(options)) {
    // Empty paths here are filled in later by Process.
    FDefaultsFile = FOptions.DefaultsFile;
    FUserFile = FOptions.UserFile;
}

void TQorVersion::Cancel() {
    // Sets the flag that Fetch and DoInstall check, and aborts a request in flight through FAbort,
    // which Fetch sets only while it runs.
    FCanceled = true;
    if (FAbort) FAbort();
}

std::string TQorVersion::Installed(const std::string& key) const {
    // Reads the config section of the defaults file only; an absent key gives an empty string.
    return TIniFile(FDefaultsFile).ReadString("config", key, "");
}

std::string TQorVersion::RecordedSku() const {
    // Combines the installed build with the one that DoUpdate wrote to the user's file.
    return RecordedBuild(Installed("sku"), TIniFile(FUserFile).ReadString("config", "sku", ""));
}

int TQorVersion::Process() {
    // Computed before the try, so both catch handlers can fall through to the mode's own failure
    // code.
    const int failure = FParams.Mode == TOpMode::Install ? kExitInstallFailed : kExitFailed;
    try {
        if (!FParams.Complete()) return kExitBadCommandLine;
        // The defaults file sits in the program folder and is named after the product.
        if (FDefaultsFile.empty()) FDefaultsFile = ProgramFolder() + "/" + FParams.ProductName + ".config";
        if (FUserFile.empty())
            FUserFile = UserConfigFile(XdgConfigHome(), FParams.ProductName.empty() ? "kelto" : FParams.ProductName);
        // Whoever can write the user's file must not choose what is trusted.
        const TIniFile user(FUserFile);
        // This only logs: the server and key are read through Installed, from the defaults file,
        // so these entries in the user's file have no effect.
        if (user.ReadString("config", "server", kMissing) != kMissing ||
            user.ReadString("config", "publickey", kMissing) != kMissing)
            Log("the server and public key of " + FUserFile + " are ignored; they come from " + FDefaultsFile);
        switch (FParams.Mode) {
        case TOpMode::Check: return DoCheck();
        case TOpMode::Update: return DoUpdate();
        case TOpMode::Install: return DoInstall();
        case TOpMode::None: break;
        }
        // Reached for TOpMode::None.
        return kExitBadCommandLine;
    } catch (const std::exception& e) {
        Log(std::string("failed: ") + e.what());
    } catch (...) {
        Log("failed");
    }
    return failure;
}

QUrl TQorVersion::ServerUrl(const QString& name) const {
    // Trailing slashes are trimmed, so a base ending in one or more '/' still gets exactly one
    // before name.
    QString base = QString::fromStdString(Installed("server"));
    while (base.endsWith('/')) base.chop(1);
    return QUrl(base + "/" + name);
}

// Runs one HEAD or GET synchronously in a local event loop. Without a sink, the body is collected
// in Body and limited to maxBytes. With a sink, each chunk goes to it instead, and a false return
// stops the transfer. stallMs limits each silence and limitMs the whole request.
TQorVersion::TFetch TQorVersion::Fetch(const QUrl& url, bool head, int stallMs, std::int64_t limitMs, qint64 maxBytes,
                                       const std::function<bool(const QByteArray&)>& sink) {
    TFetch result;
    const std::string shown = Shown(url);
    // A cancel that came before the call sends no request.
    if (FCanceled) {
        result.Fault = TFetchFault::Canceled;
        return result;
    }
    if (!Allowed(url)) {
        Log("refused address " + shown);
        result.Fault = TFetchFault::Refused;
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    // With this policy Qt waits for redirectAllowed, so every hop has to pass the redirected
    // handler below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    if (url.scheme() == "https") {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // The extra certificates are added to the default set, not put in its place.
        if (!FOptions.ExtraCaCertificates.isEmpty()) conf.addCaCertificates(FOptions.ExtraCaCertificates);
        request.setSslConfiguration(conf);
    }
    QNetworkReply* reply = head ? manager.head(request) : manager.get(request);
    std::unique_ptr<QNetworkReply> owner(reply);
    // The download is streamed to disk; never hold more than this in memory.
    if (sink) reply->setReadBufferSize(256 * 1024);

    // The first reason to stop wins; the reply's own error comes after it.
    TFetchFault stop = TFetchFault::None;
    const auto stopWith = [&](TFetchFault why) {
        if (stop == TFetchFault::None) stop = why;
        // Aborting makes the reply finish with its own error, and the code after the loop ignores
        // that error because stop is already set.
        reply->abort();
    };
    bool stalled = false;
    QTimer stall;
    stall.setSingleShot(true);
    // Restarted on new metadata, on the TLS handshake and on each read, so it fires only after
    // stallMs with none of them.
    stall.setInterval(stallMs);
    QObject::connect(&stall, &QTimer::timeout, reply, [&] {
        stalled = true;
        stopWith(TFetchFault::TimedOut);
    });
    QTimer overall;
    overall.setSingleShot(true);
    // QTimer takes an int, so the limit is clamped to 1 ms up to INT_MAX ms; zero or a negative
    // value becomes 1 ms.
    overall.setInterval(static_cast<int>(std::clamp<std::int64_t>(limitMs, 1, std::numeric_limits<int>::max())));
    QObject::connect(&overall, &QTimer::timeout, reply, [&] { stopWith(TFetchFault::TimedOut); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &stall, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::encrypted, &stall, qOverload<>(&QTimer::start));
    // The hook clears FAbort however Fetch returns, so Cancel never calls a lambda whose captured
    // locals are gone.
    struct TAbortHook {
        std::function<void()>& Slot;
        ~TAbortHook() { Slot = nullptr; }
    } hook{FAbort};
    FAbort = [&] { stopWith(TFetchFault::Canceled); };

    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        // Never from https down to plain http, even to this machine.
        const bool downgrade = url.scheme() == "https" && target.scheme() != "https";
        if (Allowed(target) && !downgrade) {
            // Emitting redirectAllowed lets the reply follow this hop.
            emit reply->redirectAllowed();
        } else {
            Log("refused redirect to " + Shown(target));
            stopWith(TFetchFault::Refused);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        stall.start();
        // An error page is not the file: it is read away and not counted.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            reply->readAll();
            return;
        }
        // Reading stops once a stop is set; the rest stays in the reply, which is being aborted.
        while (stop == TFetchFault::None && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(64 * 1024);
            if (sink) {
                if (!sink(chunk)) stopWith(TFetchFault::Other);
                continue;
            }
            result.Body += chunk;
            // The check comes after the append, so Body may hold up to one 64 KiB chunk beyond
            // maxBytes when TooLong is set.
            if (result.Body.size() > maxBytes) {
                Log("reply of " + shown + " is longer than " + std::to_string(maxBytes) + " bytes");
                stopWith(TFetchFault::TooLong);
            }
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    stall.start();
    overall.start();
    // exec is skipped when the reply has already finished, since the quit connection would then
    // not fire.
    if (!reply->isFinished()) loop.exec();
    stall.stop();
    overall.stop();
    // Status stays 0 when no HTTP answer arrived, and Length is 0 without a Content-Length header.
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.Length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();

    // A cancel seen only through the flag still counts as Canceled.
    if (FCanceled && stop == TFetchFault::None) stop = TFetchFault::Canceled;
    // A connection lost part way through a 200 answer is a failure too.
    const bool httpRefusal = result.Status != 0 && result.Status != 200;
    // A status other than 200 goes to the branch below as HttpStatus, whatever network error the
    // reply also reports.
    if (stop == TFetchFault::None && reply->error() != QNetworkReply::NoError && !httpRefusal) {
        const QNetworkReply::NetworkError error = reply->error();
        // Once the server has begun a 200 answer it was reached: the
        // connection broke off on the way.
        if (IsConnectionError(error))
            stop = result.Status == 200 ? TFetchFault::CutOff : TFetchFault::NoConnection;
        else if (error == QNetworkReply::TimeoutError)
            stop = TFetchFault::TimedOut;
        else if (error == QNetworkReply::SslHandshakeFailedError)
            stop = TFetchFault::Tls;
        else
            stop = TFetchFault::Other;
        Log(shown + ": " + reply->errorString().toStdString());
    } else if (stop == TFetchFault::None && result.Status != 200) {
        const std::string reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
        Log(shown + (result.Status == 404 ? ": not found on the server" : ": refused by the server") + " (HTTP " +
            std::to_string(result.Status) + (reason.empty() ? "" : " " + reason) + ")");
        stop = TFetchFault::HttpStatus;
    } else if (stop == TFetchFault::TimedOut) {
        Log(shown +
            (stalled ? ": time-out, no data for " + Seconds(stallMs)
                     : ": time-out, not complete within " + Seconds(limitMs)) +
            "; stopped");
    } else if (stop == TFetchFault::Canceled) {
        Log(shown + ": cancelled by the user");
    }
    result.Fault = stop;
    // Ok implies status 200, since any other status with no earlier stop becomes HttpStatus.
    result.Ok = stop == TFetchFault::None;
    return result;
}

// Fetches the build list and its .sig and returns the list's lines only when the signature
// verifies with the installed key. Otherwise it returns nullopt, with failure set to an install
// exit code.
std::optional<std::vector<std::string>> TQorVersion::LoadSkuList(int& failure) {
    failure = kExitInstallFailed;
    // Without both entries nothing is fetched.
    if (Installed("server").empty() || Installed("publickey").empty()) {
        Log("no download server or public key in " + FDefaultsFile);
        return std::nullopt;
    }
    const TFetch list = Fetch(ServerUrl(kListName), false, FOptions.ListTimeoutMs, FOptions.ListLimitMs,
                              static_cast<qint64>(kMaxListBytes));
    if (!list.Ok) {
        failure = InstallExitCode(list.Fault);
        return std::nullopt;
    }
    const TFetch sig = Fetch(ServerUrl(QString(kListName) + ".sig"), false, FOptions.ListTimeoutMs,
                             FOptions.ListLimitMs, static_cast<qint64>(kSignatureBytes));
    if (!sig.Ok) {
        failure = InstallExitCode(sig.Fault);
        // A missing signature (404) or an oversized one counts as a signature failure; other
        // faults keep their network exit code.
        if (sig.Fault == TFetchFault::HttpStatus && sig.Status == 404) {
            Log("the build list's signature is missing; an unsigned list is not used");
            failure = kExitSignatureFailed;
        } else if (sig.Fault == TFetchFault::TooLong) {
            Log("the build list's signature is not a signature; the list is not used");
            failure = kExitSignatureFailed;
        }
        return std::nullopt;
    }
    // The signature covers the bytes exactly as received.
    if (!VerifyEd25519(Installed("publickey"), list.Body, sig.Body)) {
        Log("the build list's signature does not verify");
        failure = kExitSignatureFailed;
        return std::nullopt;
    }
    return SkuListLines(list.Body.toStdString());
}

int TQorVersion::DoCheck() {
    const std::string sku = RecordedSku();
    // With no build recorded, the answer is kExitSame and the server is never contacted.
    if (sku.empty()) return kExitSame;
    int failure = 0;
    const auto lines = LoadSkuList(failure);
    // The check mode reports every list failure as kExitFailed, whatever fault LoadSkuList gives.
    if (!lines) return kExitFailed;
    const auto listed = LookUpSku(*lines, FParams.ProductName);
    switch (CompareBuilds(sku, listed)) {
    case TBuildVerdict::Newer: Log("build " + *listed + " is listed, " + sku + " is installed: update offered"); break;
    case TBuildVerdict::NotNewer:
        Log("no update: the listed build " + *listed + " is not newer than the installed " + sku);
        break;
    case TBuildVerdict::Missing: Log("no update: the build list names no build of " + FParams.ProductName); break;
    case TBuildVerdict::Unreadable:
        Log("no update: the listed build " + *listed + " or the installed " + sku + " is not a version number");
        break;
    }
    return CheckResult(sku, listed);
}

int TQorVersion::DoUpdate() {
    int failure = 0;
    const auto lines = LoadSkuList(failure);
    if (!lines) return kExitFailed;
    // A product missing from the list writes an empty sku.
    TIniFile(FUserFile).WriteString("config", "sku", LookUpSku(*lines, FParams.ProductName).value_or(""));
    return kExitSame;
}

int TQorVersion::DoInstall() {
    int failure = kExitInstallFailed;
    const auto lines = LoadSkuList(failure);
    if (!lines) return failure;
    // An old list, validly signed, replayed between the check and this run
    // must not bring an old installer back.
    const std::string sku = RecordedSku();
    // Skipped when there is no product name or no recorded build. Otherwise the listed build must
    // be Newer, so NotNewer, Missing and Unreadable all stop the install.
    if (!FParams.ProductName.empty() && !sku.empty() &&
        CompareBuilds(sku, LookUpSku(*lines, FParams.ProductName)) != TBuildVerdict::Newer) {
        Log("the build list names no build of " + FParams.ProductName + " newer than the installed " + sku +
            "; nothing is downloaded");
        return kExitInstallFailed;
    }
    // The size and SHA-256 come from the signed list, and the download is held to both.
    const auto facts = InstallerFacts(*lines, FParams.InstallerName);
    if (!facts) {
        Log("the build list gives no valid hash and size for " + FParams.InstallerName);
        return kExitInstallFailed;
    }
    const QUrl url = ServerUrl(QString::fromStdString(FParams.InstallerName));
    // The HEAD request only learns the length for the progress report; a failure here stops the
    // install before any file is made.
    const TFetch head = Fetch(url, true, FOptions.ListTimeoutMs, FOptions.ListLimitMs, 0);
    if (!head.Ok) return InstallExitCode(head.Fault);
    // A missing or zero length leaves total at 0, which the progress window shows as activity
    // only.
    const qint64 total = head.Length > 0 ? head.Length : 0;

    // The download goes into a file without a name, so a run that is killed
    // or fails leaves nothing; it gets its name only once it is verified.
    std::unique_ptr<QTemporaryDir> dir; // 0700, removed with everything in it unless kept
    QString path;
    // O_TMPFILE makes a file with no name in the temp folder, which the kernel removes when its
    // last descriptor closes.
    int handle = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    const bool unnamed = handle >= 0;
    if (!unnamed) {
        // A file system without unnamed files: a named one in a private folder.
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid()) {
            Log("no temporary folder");
            return kExitInstallFailed;
        }
        path = dir->filePath(QString::fromStdString(FParams.InstallerName));
        // O_EXCL and O_NOFOLLOW make the open fail rather than reuse or follow anything already at
        // the path.
        handle = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (handle < 0) {
            Log("cannot create the installer file: " + std::string(std::strerror(errno)));
            return kExitInstallFailed;
        }
    }
    TFd fd(handle);
    qint64 received = 0;
    bool tooLong = false;
    bool writeFailed = false;
    const qint64 limit = static_cast<qint64>(facts->Size);
    // The overall time limit grows with the listed size, worked out by DownloadLimitMs from the
    // floor, minimum rate and cap options.
    const std::int64_t limitMs = DownloadLimitMs(facts->Size, FOptions.DownloadFloorMs,
                                                 FOptions.DownloadMinBytesPerSecond, FOptions.DownloadCapMs);
    const TFetch body = Fetch(url, false, FOptions.DownloadTimeoutMs, limitMs, 0, [&](const QByteArray& chunk) {
        received += chunk.size();
        // For example, with a listed size of 1000 and chunks of 600, the second chunk takes
        // received to 1200: none of that chunk is written and the transfer stops.
        if (received > limit) {
            tooLong = true;
            return false;
        }
        if (!WriteAllTo(fd.Get(), chunk)) {
            writeFailed = true;
            Log("cannot write the installer file: " + std::string(std::strerror(errno)));
            return false;
        }
        if (FOptions.Progress) FOptions.Progress(received, total);
        return true;
    });
    // Checked before body.Ok, because a sink that refuses a chunk also makes the fetch fail.
    if (tooLong) {
        Log(FParams.InstallerName + " is longer than the " + std::to_string(limit) + " bytes the build list gives");
        return kExitSignatureFailed;
    }
    if (writeFailed) return kExitInstallFailed;
    if (!body.Ok) return InstallExitCode(body.Fault);
    // A transfer that ends short without any error still fails here.
    if (received != limit) {
        Log(FParams.InstallerName + " has " + std::to_string(received) + " bytes, not the " + std::to_string(limit) +
            " the build list gives");
        return kExitSignatureFailed;
    }
    // Hashes what is on disk, reading the file back from its start.
    if (Sha256Of(fd.Get()) != facts->Sha256) {
        Log("the installer's SHA-256 does not match the build list");
        return kExitSignatureFailed;
    }
    if (unnamed) {
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid()) {
            Log("no temporary folder");
            return kExitInstallFailed;
        }
        path = dir->filePath(QString::fromStdString(FParams.InstallerName));
        const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
        // linkat through /proc/self/fd with AT_SYMLINK_FOLLOW gives the unnamed file a name, and
        // only after the size and hash checks have passed.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW) != 0) {
            Log("cannot name the installer file: " + std::string(std::strerror(errno)));
            return kExitInstallFailed;
        }
    }
    // Closed before the installer is opened, so a close error stops the install.
    if (!fd.Close()) {
        Log("cannot close the installer file");
        return kExitInstallFailed;
    }
    // A cancel during the last steps still stops before the installer is opened.
    if (FCanceled) {
        Log("cancelled by the user");
        return kExitInstallCanceled;
    }
    // Opener, when set, takes the place of the desktop's handler.
    const bool opened = FOptions.Opener ? FOptions.Opener(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        Log("the desktop could not open the installer");
        return kExitInstallFailed;
    }
    // The package handler reads the file after we end.
    dir->setAutoRemove(false);
    // On each earlier return, dir, if it was made, removes the folder and the file with it.
    return kExitSame;
}

} // namespace kelto::updater
