#include "updater/qor_version.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "domain/logging/logging.h"
#include "domain/logging/user_folders.h"
#include "domain/logging/ini_file.h"

namespace kelto::updater {

namespace {

const char* const kUserAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1";
const char* const kListName = "productSKUs.txt";
const char* const kMissing = "\x01";
constexpr int kMaxRedirects = 5;

void Log(const std::string& text) { LogMessage("Updater: " + text, 0); }

bool Allowed(const QUrl& url) {
    QString host = url.host(QUrl::FullyEncoded);
    if (host.contains(':')) host = "[" + host + "]";
    return url.isValid() && IsAllowedTransport(url.scheme().toStdString(), host.toStdString());
}

struct TFetch {
    bool Ok = false;
    int Status = 0;
    QByteArray Body;
    qint64 Length = -1;
};

// One request waited for in a local loop. sink, when given, takes the body
// as it arrives and returns false to stop; otherwise the body is kept up to
// maxBytes and a longer one fails.
TFetch Fetch(const QUrl& url, bool head, int timeoutMs, const QList<QSslCertificate>& extraCas, qint64 maxBytes,
             const std::function<bool(const QByteArray&, qint64 total)>& sink = {}) {
    TFetch result;
    if (!Allowed(url)) {
        Log("refused address " + url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString());
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    if (url.scheme() == "https") {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        if (!extraCas.isEmpty()) conf.addCaCertificates(extraCas);
        request.setSslConfiguration(conf);
    }
    QNetworkReply* reply = head ? manager.head(request) : manager.get(request);
    std::unique_ptr<QNetworkReply> owner(reply);
    // The download is streamed to disk; never hold more than this in memory.
    if (sink) reply->setReadBufferSize(256 * 1024);
    bool refused = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
        // Never from https down to plain http, even to this machine.
        const bool downgrade = url.scheme() == "https" && target.scheme() != "https";
        if (Allowed(target) && !downgrade) {
            emit reply->redirectAllowed();
        } else {
            refused = true;
            Log("refused redirect to " + target.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString());
            reply->abort();
        }
    });
    qint64 received = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->read(64 * 1024);
        received += chunk.size();
        if (sink) {
            const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (!sink(chunk, total)) {
                refused = true;
                reply->abort();
            }
            while (!refused && reply->bytesAvailable() > 0) {
                const QByteArray more = reply->read(64 * 1024);
                received += more.size();
                if (!sink(more, total)) {
                    refused = true;
                    reply->abort();
                }
            }
            return;
        }
        result.Body += chunk;
        result.Body += reply->readAll();
        if (result.Body.size() > maxBytes) {
            refused = true;
            Log("reply of " + url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString() + " too long");
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.Length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (refused) return result;
    if (reply->error() != QNetworkReply::NoError) {
        Log(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString() + ": " + reply->errorString().toStdString());
        return result;
    }
    if (result.Status != 200) {
        Log(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toStdString() + ": HTTP status " + std::to_string(result.Status));
        return result;
    }
    result.Ok = true;
    return result;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool VerifyEd25519(const std::string& publicKeyBase64, const QByteArray& data, const QByteArray& signature) {
    if (signature.size() != static_cast<qsizetype>(kSignatureBytes)) return false;
    const QByteArray der = QByteArray::fromBase64(QByteArray::fromStdString(publicKeyBase64),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (der.isEmpty()) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(d2i_PUBKEY(nullptr, &p, der.size()), &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}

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

TQorVersion::TQorVersion(TUpdaterParams params, TQorVersionOptions options)
    : FParams(std::move(params)), FOptions(std::move(options)) {
    FDefaultsFile = FOptions.DefaultsFile;
    FUserFile = FOptions.UserFile;
}

std::string TQorVersion::Setting(const std::string& key) const {
    const std::string user = TIniFile(FUserFile).ReadString("config", key, kMissing);
    if (user != kMissing) return user;
    return TIniFile(FDefaultsFile).ReadString("config", key, "");
}

int TQorVersion::Process() {
    const int failure = FParams.Mode == TOpMode::Install ? kExitInstallFailed : kExitFailed;
    try {
        if (!FParams.Complete()) return kExitBadCommandLine;
        if (FDefaultsFile.empty()) FDefaultsFile = ProgramFolder() + "/" + FParams.ProductName + ".config";
        if (FUserFile.empty()) FUserFile = UserConfigFile(XdgConfigHome(), FParams.ProductName.empty() ? "kelto" : FParams.ProductName);
        switch (FParams.Mode) {
        case TOpMode::Check: return DoCheck();
        case TOpMode::Update: return DoUpdate();
        case TOpMode::Install: return DoInstall();
        case TOpMode::None: break;
        }
        return kExitBadCommandLine;
    } catch (const std::exception& e) {
        Log(std::string("failed: ") + e.what());
    } catch (...) {
        Log("failed");
    }
    return failure;
}

QUrl TQorVersion::ServerUrl(const QString& name) const {
    QString base = QString::fromStdString(Setting("server"));
    while (base.endsWith('/')) base.chop(1);
    return QUrl(base + "/" + name);
}

std::optional<std::vector<std::string>> TQorVersion::LoadSkuList() {
    if (Setting("server").empty() || Setting("publickey").empty()) {
        Log("no download server or public key set");
        return std::nullopt;
    }
    const TFetch list = Fetch(ServerUrl(kListName), false, FOptions.ListTimeoutMs, FOptions.ExtraCaCertificates,
                              static_cast<qint64>(kMaxListBytes));
    if (!list.Ok) return std::nullopt;
    const TFetch sig = Fetch(ServerUrl(QString(kListName) + ".sig"), false, FOptions.ListTimeoutMs,
                             FOptions.ExtraCaCertificates, static_cast<qint64>(kSignatureBytes));
    if (!sig.Ok) return std::nullopt;
    // The signature covers the bytes exactly as received.
    if (!VerifyEd25519(Setting("publickey"), list.Body, sig.Body)) {
        Log("the build list's signature does not verify");
        return std::nullopt;
    }
    return SkuListLines(list.Body.toStdString());
}

int TQorVersion::DoCheck() {
    const std::string sku = Setting("sku");
    if (sku.empty()) return kExitSame;
    const auto lines = LoadSkuList();
    if (!lines) return kExitFailed;
    return CheckResult(sku, LookUpSku(*lines, FParams.ProductName));
}

int TQorVersion::DoUpdate() {
    const auto lines = LoadSkuList();
    if (!lines) return kExitFailed;
    TIniFile(FUserFile).WriteString("config", "sku", LookUpSku(*lines, FParams.ProductName).value_or(""));
    return kExitSame;
}

int TQorVersion::DoInstall() {
    const auto lines = LoadSkuList();
    if (!lines) return kExitInstallFailed;
    const auto facts = InstallerFacts(*lines, FParams.InstallerName);
    if (!facts) {
        Log("the build list gives no valid hash and size for " + FParams.InstallerName);
        return kExitInstallFailed;
    }
    const QUrl url = ServerUrl(QString::fromStdString(FParams.InstallerName));
    const TFetch head = Fetch(url, true, FOptions.ListTimeoutMs, FOptions.ExtraCaCertificates, 0);
    if (!head.Ok) return kExitInstallFailed;
    const qint64 total = head.Length > 0 ? head.Length : 0;

    QTemporaryDir dir; // 0700, removed with everything in it unless kept
    if (!dir.isValid()) {
        Log("no temporary folder");
        return kExitInstallFailed;
    }
    const QString path = dir.filePath(QString::fromStdString(FParams.InstallerName));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log("cannot create the installer file");
        return kExitInstallFailed;
    }
    qint64 received = 0;
    bool writeFailed = false;
    const qint64 limit = static_cast<qint64>(facts->Size);
    const TFetch body = Fetch(url, false, FOptions.DownloadTimeoutMs, FOptions.ExtraCaCertificates, 0,
                              [&](const QByteArray& chunk, qint64) {
                                  received += chunk.size();
                                  if (received > limit) return false;
                                  if (::write(fd, chunk.constData(), static_cast<size_t>(chunk.size())) != chunk.size()) {
                                      writeFailed = true;
                                      return false;
                                  }
                                  if (FOptions.Progress) FOptions.Progress(received, total);
                                  return true;
                              });
    const bool closed = ::close(fd) == 0;
    if (!body.Ok || writeFailed || !closed || received != limit) {
        Log("download of " + FParams.InstallerName + " failed or does not have the listed size");
        return kExitInstallFailed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != limit) return kExitInstallFailed;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return kExitInstallFailed;
    file.close();
    if (hash.result().toHex().toStdString() != facts->Sha256) {
        Log("the installer's SHA-256 does not match the build list");
        return kExitInstallFailed;
    }
    const bool opened = FOptions.Opener ? FOptions.Opener(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        Log("the desktop could not open the installer");
        return kExitInstallFailed;
    }
    // The package handler reads the file after we end.
    dir.setAutoRemove(false);
    return kExitSame;
}

} // namespace kelto::updater
