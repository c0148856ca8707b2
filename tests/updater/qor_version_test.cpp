#include "updater/qor_version.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "domain/logging/ini_file.h"
#include "updater/progress_form.h"

using namespace kelto;
using namespace kelto::updater;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray Sh(const QString& command) {
    QProcess p;
    p.start("/bin/sh", {"-c", command});
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << command.toStdString() << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed();
}

// The port a server started by the test prints on its first lines; 0 when it
// says nothing within the bound.
int ReadPort(QProcess& server) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        while (server.canReadLine()) {
            const QString line = QString::fromUtf8(server.readLine());
            const QRegularExpressionMatch m = QRegularExpression("port (\\d+)").match(line);
            if (m.hasMatch()) return m.captured(1).toInt();
        }
        if (server.state() == QProcess::NotRunning) return 0;
        server.waitForReadyRead(1000);
    }
    return 0;
}

// A plain http server on 127.0.0.1 serving Root, with an Ed25519 key that
// signs the build list written there.
class Updater : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Tmp.isValid());
        for (const char* d : {"www", "config", "tmp"}) QDir(Tmp.path()).mkpath(d);
        Root = Tmp.path() + "/www";
        Key = MakeKey("key.pem");
        qputenv("TMPDIR", (Tmp.path() + "/tmp").toUtf8());
        Server.setProgram("python3");
        Server.setArguments({"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", Root});
        Server.start();
        ASSERT_TRUE(Server.waitForStarted(10000));
        Port = ReadPort(Server);
        ASSERT_GT(Port, 0);
    }
    void TearDown() override {
        qunsetenv("TMPDIR");
        if (Server.state() != QProcess::NotRunning) {
            Server.kill();
            Server.waitForFinished(5000);
        }
    }
    QString MakeKey(const QString& name) {
        const QString pem = Tmp.path() + "/" + name;
        Sh("openssl genpkey -algorithm ed25519 -out '" + pem + "'");
        return pem;
    }
    std::string PublicKey(const QString& pem) {
        return Sh("openssl pkey -in '" + pem + "' -pubout -outform DER | base64 -w0").toStdString();
    }
    QString Server_() const { return QString("http://127.0.0.1:%1").arg(Port); }
    void PublishList(const QByteArray& text, const QString& signer = {}) {
        WriteAll(Root + "/productSKUs.txt", text);
        Sh("openssl pkeyutl -sign -rawin -inkey '" + (signer.isEmpty() ? Key : signer) + "' -in '" + Root +
           "/productSKUs.txt' -out '" + Root + "/productSKUs.txt.sig'");
    }
    // Publishes an installer and the list naming its hash and size.
    QByteArray PublishInstaller(qsizetype bytes, const QByteArray& listedHash = {}, qint64 listedSize = -1) {
        QByteArray body(bytes, '\0');
        for (qsizetype i = 0; i < bytes; ++i) body[i] = static_cast<char>((i * 131) % 251);
        WriteAll(Root + "/keltosetup.deb", body);
        const QByteArray hash =
            listedHash.isEmpty() ? QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() : listedHash;
        PublishList("kelto=7.0\nkeltosetup.deb.sha256=" + hash + "\nkeltosetup.deb.size=" +
                    QByteArray::number(listedSize < 0 ? bytes : listedSize) + "\n");
        return body;
    }
    std::string UserFile() const { return (Tmp.path() + "/config/Kelto/kelto.config").toStdString(); }
    std::string DefaultsFile() const { return (Tmp.path() + "/defaults.config").toStdString(); }
    void Configure(const std::string& sku, std::string server = "", std::string key = "") {
        if (server.empty()) server = Server_().toStdString();
        if (key.empty()) key = PublicKey(Key);
        TIniFile user(UserFile());
        user.WriteString("config", "server", server);
        user.WriteString("config", "publickey", key);
        user.WriteString("config", "sku", sku);
    }
    TQorVersionOptions Options() {
        TQorVersionOptions o;
        o.DefaultsFile = DefaultsFile();
        o.UserFile = UserFile();
        o.Opener = [this](const QString& path) {
            Opened << path;
            return OpenResult;
        };
        return o;
    }
    int Run(const std::vector<std::string>& args, TQorVersionOptions options) {
        return TQorVersion(ParseParams(args), std::move(options)).Process();
    }
    int Run(const std::vector<std::string>& args) { return Run(args, Options()); }
    bool TempEmpty() const {
        const QStringList left = QDir(Tmp.path() + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        return left.isEmpty();
    }

    QTemporaryDir Tmp;
    QString Root;
    QString Key;
    QProcess Server;
    int Port = 0;
    QStringList Opened;
    bool OpenResult = true;
};

const std::vector<std::string> kCheck = {"/CHECK", "/PRODUCT=Kelto"};
const std::vector<std::string> kUpdate = {"/update", "/product=kelto"};
const std::vector<std::string> kInstall = {"/install", "/product=Kelto", "/installer=KeltoSetup.deb"};

} // namespace

TEST_F(Updater, CheckComparesTheRecordedBuildWithTheSignedList) {
    struct Case {
        QByteArray list;
        int expected;
    };
    const std::vector<Case> cases = {
        {"Kelto=6.21\nother=1\n", 0},          // equal, name in another case
        {"other=1\r\nKELTO=6.21\r\n", 0},      // CR LF
        {"kelto=6.22\nkelto=6.21\n", 1},        // the first line wins
        {"other=6.21\n", 1},                    // product missing
        {"kelto 6.21\n", 1},                    // no '=': dropped
    };
    Configure("6.21");
    for (const auto& c : cases) {
        PublishList(c.list);
        EXPECT_EQ(Run(kCheck), c.expected) << c.list.toStdString();
    }
}

TEST_F(Updater, NoRecordedBuildMeansNoRequest) {
    PublishList("kelto=7.0\n");
    // The defaults file records a build; the user's empty key overrides it.
    TIniFile defaults(DefaultsFile());
    defaults.WriteString("config", "sku", "6.0");
    defaults.WriteString("config", "server", Server_().toStdString());
    defaults.WriteString("config", "publickey", PublicKey(Key));
    TIniFile(UserFile()).WriteString("config", "sku", "");
    EXPECT_EQ(Run(kCheck), 0);
    QFile::remove(QString::fromStdString(UserFile()));
    EXPECT_EQ(Run(kCheck), 1); // the defaults alone do ask
    Server.kill();
    Server.waitForFinished(5000);
    const QString log = QString::fromUtf8(Server.readAllStandardError());
    EXPECT_EQ(log.count("GET /productSKUs.txt "), 1) << log.toStdString();
}

TEST_F(Updater, FailuresOfTheListEndCheckAndUpdateWith2AndWriteNothing) {
    PublishList("kelto=7.0\n");
    const QString other = MakeKey("other.pem");
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"another key", [&] { PublishList("kelto=7.0\n", other); }},
        {"a changed list", [&] { PublishList("kelto=7.0\n"); WriteAll(Root + "/productSKUs.txt", "kelto=6.0\n"); }},
        {"a short signature", [&] { PublishList("kelto=7.0\n"); WriteAll(Root + "/productSKUs.txt.sig", "abc"); }},
        {"no signature", [&] { PublishList("kelto=7.0\n"); QFile::remove(Root + "/productSKUs.txt.sig"); }},
        {"an oversize list", [&] { PublishList("kelto=7.0\n" + QByteArray(70000, '#')); }},
        {"no public key", [&] { PublishList("kelto=7.0\n"); Configure("6.0", "", " "); TIniFile(UserFile()).WriteString("config", "publickey", ""); }},
        {"plain http to another host", [&] { Configure("6.0", "http://192.0.2.1"); }},
        {"an unreachable server", [&] { Configure("6.0", "http://127.0.0.1:1"); }},
    };
    for (const auto& c : cases) {
        Configure("6.0");
        c.prepare();
        const QByteArray before = ReadAll(QString::fromStdString(UserFile()));
        EXPECT_EQ(Run(kCheck), 2) << c.what;
        EXPECT_EQ(Run(kUpdate), 2) << c.what;
        EXPECT_EQ(ReadAll(QString::fromStdString(UserFile())), before) << c.what;
    }
}

TEST_F(Updater, UpdateWritesTheListedBuildIntoTheUserFileOnly) {
    PublishList("KELTO=7.1\n");
    Configure("6.0");
    QFile f(QString::fromStdString(UserFile()));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("; kept\n[other]\nsku=keep\n");
    f.close();
    WriteAll(QString::fromStdString(DefaultsFile()), "[config]\nsku=5.0\n");
    EXPECT_EQ(Run(kUpdate), 0);
    const QByteArray text = ReadAll(QString::fromStdString(UserFile()));
    EXPECT_TRUE(text.contains("sku=7.1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("; kept\n[other]\nsku=keep\n")) << text.toStdString();
    EXPECT_EQ(ReadAll(QString::fromStdString(DefaultsFile())), "[config]\nsku=5.0\n");
    PublishList("other=1\n");
    EXPECT_EQ(Run(kUpdate), 0);
    EXPECT_EQ(TIniFile(UserFile()).ReadString("config", "sku", "x"), "");
}

TEST_F(Updater, AGoodInstallOpensAPrivateVerifiedFile) {
    Configure("6.0");
    const QByteArray body = PublishInstaller(300000);
    std::vector<std::pair<qint64, qint64>> steps;
    auto options = Options();
    options.Progress = [&](qint64 r, qint64 t) { steps.emplace_back(r, t); };
    EXPECT_EQ(Run(kInstall, options), 0);
    ASSERT_EQ(Opened.size(), 1);
    const QString path = Opened[0];
    EXPECT_EQ(QFileInfo(path).fileName(), "keltosetup.deb");
    EXPECT_TRUE(path.startsWith(Tmp.path() + "/tmp/"));
    EXPECT_EQ(ReadAll(path), body);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::make_pair(qint64(300000), qint64(300000)));
}

TEST_F(Updater, ABadInstallerLeavesNothingBehind) {
    Configure("6.0");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool openFails = false;
    };
    const std::vector<Case> cases = {
        {"hash mismatch", [&] { PublishInstaller(5000, QByteArray(64, 'a')); }},
        {"listed size smaller: cut off", [&] { PublishInstaller(200000, {}, 1000); }},
        {"listed size larger", [&] { PublishInstaller(5000, {}, 6000); }},
        {"no hash line", [&] { PublishInstaller(5000); PublishList("kelto=7.0\nkeltosetup.deb.size=5000\n"); }},
        {"installer missing (HEAD 404)", [&] { PublishInstaller(5000); QFile::remove(Root + "/keltosetup.deb"); }},
        {"bad signature", [&] { PublishInstaller(5000); WriteAll(Root + "/productSKUs.txt.sig", QByteArray(64, 'x')); }},
        {"the desktop cannot open it", [&] { PublishInstaller(5000); }, true},
    };
    for (const auto& c : cases) {
        c.prepare();
        OpenResult = !c.openFails;
        Opened.clear();
        EXPECT_EQ(Run(kInstall), 99) << c.what;
        EXPECT_EQ(Opened.size(), c.openFails ? 1 : 0) << c.what;
        EXPECT_TRUE(TempEmpty()) << c.what;
    }
}

TEST_F(Updater, AServerThatNeverAnswersEndsByTheTimeOut) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Configure("6.0", QString("http://127.0.0.1:%1").arg(silent.serverPort()).toStdString());
    auto options = Options();
    options.ListTimeoutMs = 300;
    options.DownloadTimeoutMs = 300;
    EXPECT_EQ(Run(kCheck, options), 2);
    EXPECT_EQ(Run(kInstall, options), 99);
    EXPECT_TRUE(TempEmpty());
}

TEST(UpdaterProgressForm, LabelUsesTheLocaleAndUnknownLengthsShowABusyBar) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TQorVersionMainForm form;
    EXPECT_EQ(form.windowTitle(), "QorVersion");
    EXPECT_EQ(form.size(), QSize(425, 97));
    form.HttpWork(1234567, 1234567);
    EXPECT_EQ(form.SofarLabel()->text(), "1,235 K");
    EXPECT_EQ(form.Bar()->value(), 100);
    form.HttpWork(617283, 1234567);
    EXPECT_EQ(form.Bar()->value(), 49);
    form.HttpWork(5000, 0);
    EXPECT_EQ(form.Bar()->maximum(), 0);
    EXPECT_EQ(form.SofarLabel()->text(), "5 K");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SofarText(1234567), "1.235 K");
    QLocale::setDefault(saved);
}

// The built program, as the main program starts it.
class UpdaterProgram : public Updater {
protected:
    int Exec(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", Tmp.path() + "/config");
        env.insert("TMPDIR", Tmp.path() + "/tmp");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Qt puts a missing runtime folder into the temporary one.
        env.insert("XDG_RUNTIME_DIR", Tmp.path() + "/run");
        QDir(Tmp.path()).mkpath("run");
        QFile::setPermissions(Tmp.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        p.setProcessEnvironment(env);
        p.start(KELTO_UPDATER, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    }
};

TEST_F(UpdaterProgram, IncompleteOrUnsafeCommandLinesEndWithMinusOne) {
    for (const QStringList& args : std::vector<QStringList>{{},
                                                            {"/product=kelto"},
                                                            {"/check"},
                                                            {"/install", "/product=kelto"},
                                                            {"/check", "/product=../x"},
                                                            {"/install", "/installer=a/b"},
                                                            {"/update", "/product=a..b"}})
        EXPECT_EQ(Exec(args), 255) << args.join(' ').toStdString();
}

TEST_F(UpdaterProgram, ChecksUpdatesAndFailsToOpenUnderOffscreen) {
    PublishInstaller(4000);
    Configure("6.0");
    EXPECT_EQ(Exec({"/CHECK", "/PRODUCT=Kelto"}), 1);
    EXPECT_EQ(Exec({"/update", "/product=Kelto"}), 0);
    EXPECT_EQ(Exec({"/check", "/product=kelto"}), 0);
    EXPECT_EQ(Exec({"/install", "/product=Kelto", "/installer=keltosetup.deb"}), 99);
    EXPECT_TRUE(TempEmpty());
}

// The same server's folder over HTTPS, with a certificate for 127.0.0.1 from
// a CA made for this run.
class UpdaterTls : public Updater {
protected:
    void SetUp() override {
        Updater::SetUp();
        if (HasFatalFailure()) return;
        const QString d = Tmp.path();
        Sh("cd '" + d + "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
           "-subj /CN=TestCA -keyout ca.key -out ca.pem 2>/dev/null && "
           "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 "
           "-keyout srv.key -out srv.csr 2>/dev/null && printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && "
           "openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile ext.cnf "
           "-out srv.pem 2>/dev/null");
        Tls.setProgram("python3");
        Tls.setArguments({"-u", KELTO_TLS_SERVER, Root, d + "/srv.pem", d + "/srv.key", Server_()});
        Tls.start();
        ASSERT_TRUE(Tls.waitForStarted(10000));
        TlsPort = ReadPort(Tls);
        ASSERT_GT(TlsPort, 0) << Tls.readAllStandardError().toStdString();
        Ca = QSslCertificate::fromPath(d + "/ca.pem");
        ASSERT_EQ(Ca.size(), 1);
    }
    void TearDown() override {
        if (Tls.state() != QProcess::NotRunning) {
            Tls.kill();
            Tls.waitForFinished(5000);
        }
        Updater::TearDown();
    }
    std::string TlsBase() const { return QString("https://127.0.0.1:%1").arg(TlsPort).toStdString(); }
    QProcess Tls;
    int TlsPort = 0;
    QList<QSslCertificate> Ca;
};

TEST_F(UpdaterTls, TheServerIsTrustedOnlyThroughItsCa) {
    PublishInstaller(20000);
    Configure("6.0", TlsBase());
    auto trusting = Options();
    trusting.ExtraCaCertificates = Ca;
    EXPECT_EQ(Run(kCheck, trusting), 1);
    EXPECT_EQ(Run(kInstall, trusting), 0);
    EXPECT_EQ(Opened.size(), 1);
    for (const QString& path : Opened) QDir(QFileInfo(path).absolutePath()).removeRecursively();
    Opened.clear();

    EXPECT_EQ(Run(kCheck), 2);
    EXPECT_EQ(Run(kInstall), 99);
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(TempEmpty());
}

TEST_F(UpdaterTls, ARedirectFromHttpsToPlainHttpIsRefused) {
    PublishList("kelto=7.0\n");
    Configure("6.0", TlsBase() + "/redir");
    auto trusting = Options();
    trusting.ExtraCaCertificates = Ca;
    EXPECT_EQ(Run(kCheck, trusting), 2);
    // The same list without the redirect is fetched.
    Configure("6.0", TlsBase());
    EXPECT_EQ(Run(kCheck, trusting), 1);
}

TEST_F(UpdaterProgram, NoRecordedBuildAsksNoServer) {
    PublishList("kelto=7.0\n");
    Configure("");
    EXPECT_EQ(Exec({"/check", "/product=Kelto", "/installer=keltosetup.deb"}), 0);
    Server.kill();
    Server.waitForFinished(5000);
    EXPECT_FALSE(QString::fromUtf8(Server.readAllStandardError()).contains("GET "));
}
