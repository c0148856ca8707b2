/*
 * Tests the updater, which fetches a signed build list from a server and then checks for a newer
 * build, records the listed one, or downloads, verifies and opens an installer. The Updater
 * fixture serves a temporary folder with Python's http.server on a loopback port and makes an
 * Ed25519 key with openssl. It writes the installation's defaults and the user's file, publishes a
 * list with its signature beside it, and runs TQorVersion in-process with an Opener that records
 * paths instead of opening them. TakeLog reads the debug log, and TMPDIR points into the fixture
 * so TempEmpty can show that a run left no files. UpdaterProgram runs the built executable from a
 * copy in the program folder, and UpdaterTls adds an HTTPS server whose certificate chains to a CA
 * made for the run.
 */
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
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "domain/support/ini_file.h"
#include "domain/logging/logging.h"
#include "updater/progress_form.h"

namespace kelto::test {
namespace qor_version_test {

using namespace kelto::updater;

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Being a void helper, a failed ASSERT_TRUE returns only from here; the failure is recorded and
// the test goes on. Truncate matters: a shorter rewrite, as in the "a changed list" case, must
// leave no tail of the signed text.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// A run over 20 s or a nonzero exit is a non-fatal failure that reports the command and its
// stderr. The output is trimmed, so base64 text reaches the ini file without its newline.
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
    // Each server is started with port 0, so the port it chose must be read from its output; a
    // minute bounds a slow start.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        while (server.canReadLine()) {
            const QString line = QString::fromUtf8(server.readLine());
            const QRegularExpressionMatch m = QRegularExpression("port (\\d+)").match(line);
            if (m.hasMatch()) return m.captured(1).toInt();
        }
        // A server that exited without printing gives 0 at once instead of waiting out the minute.
        if (server.state() == QProcess::NotRunning) return 0;
        // Waits at most 1 s, so the deadline and the process state are checked again.
        server.waitForReadyRead(1000);
    }
    return 0;
}

// A plain http server on 127.0.0.1 serving Root, with an Ed25519 key that
// signs the build list written there.
class Updater : public ::testing::Test {
protected:
    // TMPDIR and the logger are set before any run, so every run's temporary files and debug log
    // land inside Tmp.
    void SetUp() override {
        ASSERT_TRUE(Tmp.isValid());
        for (const char* d : {"www", "config", "tmp", "prog"}) QDir(Tmp.path()).mkpath(d);
        Logger = std::make_unique<TLogger>((Tmp.path() + "/updater.log").toStdString(), false);
        // The global logger points at the fixture's logger until TearDown clears it. TearDown runs
        // before the members are destroyed, so the pointer never outlives the logger.
        GLogger = Logger.get();
        Root = Tmp.path() + "/www";
        Key = MakeKey("key.pem");
        qputenv("TMPDIR", (Tmp.path() + "/tmp").toUtf8());
        Server.setProgram("python3");
        // "-u" unbuffers Python's output, so the port line arrives at once instead of waiting in a
        // pipe buffer. http.server writes one request line per request to stderr, which tests
        // count after killing the server.
        Server.setArguments({"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", Root});
        Server.start();
        ASSERT_TRUE(Server.waitForStarted(10000));
        Port = ReadPort(Server);
        ASSERT_GT(Port, 0);
    }
    // Members are destroyed in reverse order, so the QProcess objects and the logger go before Tmp
    // removes the folder they use.
    void TearDown() override {
        GLogger = nullptr;
        qunsetenv("TMPDIR");
        for (auto& p : Trickles) {
            p->kill();
            p->waitForFinished(5000);
        }
        if (Server.state() != QProcess::NotRunning) {
            Server.kill();
            Server.waitForFinished(5000);
        }
    }
    // The debug log written since the last call.
    std::string TakeLog() {
        const QByteArray raw = ReadAll(Tmp.path() + "/updater.log");
        QFile::remove(Tmp.path() + "/updater.log");
        // The file is taken as UTF-16 code units; size / 2 drops an odd trailing byte.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2).toStdString();
    }
    QString MakeKey(const QString& name) {
        const QString pem = Tmp.path() + "/" + name;
        // Paths are put in single quotes so the shell takes the temporary folder's path as one
        // word.
        Sh("openssl genpkey -algorithm ed25519 -out '" + pem + "'");
        return pem;
    }
    std::string PublicKey(const QString& pem) {
        // The key goes out as DER-encoded SubjectPublicKeyInfo in base64 on one line (-w0), the
        // form written as publickey.
        return Sh("openssl pkey -in '" + pem + "' -pubout -outform DER | base64 -w0").toStdString();
    }
    QString Server_() const { return QString("http://127.0.0.1:%1").arg(Port); }
    // Another server of Root that sends the file name one byte every 50 ms;
    // its base URL.
    std::string StartTrickle(const QString& name) {
        auto p = std::make_unique<QProcess>();
        p->setProgram("python3");
        // The script's path comes from KELTO_TRICKLE_SERVER; 0.05 is the delay in seconds between
        // bytes. Keeping the process in Trickles lets TearDown kill it.
        p->setArguments({"-u", KELTO_TRICKLE_SERVER, Root, name, "0.05"});
        p->start();
        EXPECT_TRUE(p->waitForStarted(10000));
        const int port = ReadPort(*p);
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // returns a string.
        EXPECT_GT(port, 0);
        Trickles.push_back(std::move(p));
        return QString("http://127.0.0.1:%1").arg(port).toStdString();
    }
    void PublishList(const QByteArray& text, const QString& signer = {}) {
        WriteAll(Root + "/productSKUs.txt", text);
        // -rawin signs the file's bytes themselves, as Ed25519 does, with the fixture's key unless
        // another signer's PEM is given. Rewriting the list afterwards gives a signature that no
        // longer matches.
        Sh("openssl pkeyutl -sign -rawin -inkey '" + (signer.isEmpty() ? Key : signer) + "' -in '" + Root +
           "/productSKUs.txt' -out '" + Root + "/productSKUs.txt.sig'");
    }
    // Publishes an installer and the list naming its hash and size.
    QByteArray PublishInstaller(qsizetype bytes, const QByteArray& listedHash = {}, qint64 listedSize = -1) {
        QByteArray body(bytes, '\0');
        // The pattern (i * 131) % 251 makes the body differ from byte to byte, so a cut or shifted
        // download changes its hash; for example byte 2 is 262 % 251 = 11.
        for (qsizetype i = 0; i < bytes; ++i) body[i] = static_cast<char>((i * 131) % 251);
        WriteAll(Root + "/keltosetup.deb", body);
        // A nonempty listedHash, or a listedSize of 0 or more, makes the list disagree with the
        // file on purpose. The list always names build 7.0.
        const QByteArray hash =
            listedHash.isEmpty() ? QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() : listedHash;
        PublishList("kelto=7.0\nkeltosetup.deb.sha256=" + hash +
                    "\nkeltosetup.deb.size=" + QByteArray::number(listedSize < 0 ? bytes : listedSize) + "\n");
        return body;
    }
    // Matches the XDG_CONFIG_HOME that UpdaterProgram gives the executable, so in-process and
    // process runs read the same user file.
    std::string UserFile() const { return (Tmp.path() + "/config/Kelto/kelto.config").toStdString(); }
    // The installation's defaults, beside the program folder's copy of the
    // updater that process tests run.
    std::string DefaultsFile() const { return (Tmp.path() + "/prog/kelto.config").toStdString(); }
    // The server and key into the installation's defaults, the recorded build
    // into the user's file.
    void Configure(const std::string& sku, std::string server = "", std::string key = "") {
        // Empty arguments mean the fixture's own server and key. Tests pass another server to
        // point the installation at a trickle, TLS, silent or closed port.
        if (server.empty()) server = Server_().toStdString();
        if (key.empty()) key = PublicKey(Key);
        TIniFile defaults(DefaultsFile());
        defaults.WriteString("config", "server", server);
        defaults.WriteString("config", "publickey", key);
        // An empty sku writes an empty recorded build, not a missing key.
        TIniFile(UserFile()).WriteString("config", "sku", sku);
    }
    TQorVersionOptions Options() {
        TQorVersionOptions o;
        o.DefaultsFile = DefaultsFile();
        o.UserFile = UserFile();
        // Nothing is launched: the path is recorded, and OpenResult decides whether opening counts
        // as a success.
        o.Opener = [this](const QString& path) {
            Opened << path;
            return OpenResult;
        };
        return o;
    }
    int Run(const std::vector<std::string>& args, TQorVersionOptions options) {
        // The arguments go through ParseParams just as the executable's command line would; the
        // return value is the exit code.
        return TQorVersion(ParseParams(args), std::move(options)).Process();
    }
    int Run(const std::vector<std::string>& args) { return Run(args, Options()); }
    bool TempEmpty() const {
        // Hidden entries count too, so a dot-file left by a download is caught, and the names left
        // are printed on failure.
        const QStringList left =
            QDir(Tmp.path() + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        return left.isEmpty();
    }

    QTemporaryDir Tmp;
    QString Root;
    QString Key;
    QProcess Server;
    int Port = 0;
    QStringList Opened;
    // Stays true unless a case sets it to make the desktop fail to open the installer.
    bool OpenResult = true;
    std::unique_ptr<TLogger> Logger;
    std::vector<std::unique_ptr<QProcess>> Trickles;
};

// Mixed case in the switches and the product name shows that both are matched without regard to
// case. The installer's file name differs in case from the published keltosetup.deb, and the logs
// checked below name keltosetup.deb.
const std::vector<std::string> kCheck = {"/CHECK", "/PRODUCT=Kelto"};
const std::vector<std::string> kUpdate = {"/update", "/product=kelto"};
const std::vector<std::string> kInstall = {"/install", "/product=Kelto", "/installer=KeltoSetup.deb"};

// Guards against a downgrade: a validly signed old list (replayed) named an
// older build, which was offered because it only "differed".
TEST_F(Updater, OnlyANewerBuildIsOfferedComparedAsVersionNumbers) {
    struct TCase {
        QByteArray list;
        int expected;
        const char* logged;
    };
    // Builds are compared part by part as numbers: 6.100 has 100 > 21 in its second part, so it is
    // newer than 6.21 though it sorts earlier as text. 6.3 has 3 < 21, so it is older though it
    // sorts later.
    const std::vector<TCase> cases = {
        {"Kelto=6.21\nother=1\n", 0, "not newer than the installed 6.21"}, // equal, name in another case
        {"other=1\r\nKELTO=6.21.0\r\n", 0, "not newer"},                   // CR LF; a missing part is 0
        {"kelto=6.3\n", 0, "the listed build 6.3 is not newer"},           // older, though later as text
        {"kelto=6.20.9\n", 0, "not newer"},
        {"kelto=5.99\n", 0, "not newer"},
        {"kelto=6.100\n", 1, "build 6.100 is listed"}, // newer, though earlier as text
        {"kelto=6.21.1\n", 1, "update offered"},
        {"kelto=7\n", 1, "update offered"},
        {"kelto=6.22\nkelto=6.21\n", 1, "update offered"}, // the first line wins
        {"kelto=6.20\nkelto=6.22\n", 0, "not newer"},
        {"other=6.22\n", 0, "names no build of kelto"},
        {"kelto 6.22\n", 0, "names no build of kelto"}, // no '=': dropped
        {"kelto=7.0-beta\n", 0, "is not a version number"},
        {"kelto=\n", 0, "is not a version number"},
    };
    // The recorded build is set once; each case only republishes and re-signs the list.
    Configure("6.21");
    // Clears the log written by setup, so each case's log holds only its own run.
    TakeLog();
    for (const auto& c : cases) {
        PublishList(c.list);
        EXPECT_EQ(Run(kCheck), c.expected) << c.list.toStdString();
        const std::string log = TakeLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.list.toStdString() << log;
    }
}

// The user's file once decided alone: the empty build that update mode
// writes for a list without the product stopped every later check, a stale
// lower one offered the installed build at every start, and with it an old
// list replayed before the install handed over its installer.
TEST_F(Updater, TheNewerOfTheInstallationsAndTheUsersBuildDecides) {
    struct TCase {
        const char* installed;
        const char* user;
        bool install; // else check, against the list naming 7.0
        int expected;
        const char* logged;
    };
    // The installed build is the higher of the defaults' and the user's: 7.0 with 6.21 gives 7.0,
    // which the listed 7.0 does not exceed, so the check ends with 0 and the install with 99.
    const std::vector<TCase> cases = {
        {"6.21", "", false, 1, "build 7.0 is listed, 6.21 is installed"},
        {"7.0", "6.21", false, 0, "not newer than the installed 7.0"},
        {"6.21", "7.0", false, 0, "not newer than the installed 7.0"},
        {"7.0", "6.21", true, 99, "newer than the installed 7.0; nothing is downloaded"},
    };
    PublishInstaller(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " / " + c.user);
        Configure(c.user);
        // Written after Configure, which fills only the user's sku, so the defaults hold the
        // installation's build.
        TIniFile(DefaultsFile()).WriteString("config", "sku", c.installed);
        TakeLog();
        EXPECT_EQ(Run(c.install ? kInstall : kCheck), c.expected);
        EXPECT_NE(TakeLog().find(c.logged), std::string::npos);
        EXPECT_TRUE(Opened.isEmpty());
    }
}

// Guards against a key from a file the user can write: the per-user file
// named its own server and key, and the updater trusted them.
TEST_F(Updater, AServerAndKeyInTheUserFileAreIgnored) {
    PublishList("kelto=6.0\n");
    // A second list under /rogue names 9.0 and is signed by another key. A check that used the
    // user file's server and key would find it newer and end with 1.
    QDir(Root).mkpath("rogue");
    const QString rogue = MakeKey("rogue.pem");
    WriteAll(Root + "/rogue/productSKUs.txt",
             "kelto=9.0\nkeltosetup.deb.sha256=" + QByteArray(64, 'a') + "\nkeltosetup.deb.size=10\n");
    Sh("openssl pkeyutl -sign -rawin -inkey '" + rogue + "' -in '" + Root + "/rogue/productSKUs.txt' -out '" + Root +
       "/rogue/productSKUs.txt.sig'");
    const auto userNames = [&](const std::string& server, const std::string& key) {
        TIniFile user(UserFile());
        user.WriteString("config", "server", server);
        user.WriteString("config", "publickey", key);
    };

    Configure("6.0");
    userNames(Server_().toStdString() + "/rogue", PublicKey(rogue));
    EXPECT_EQ(Run(kCheck), 0) << "the installation's list names no newer build";
    EXPECT_NE(TakeLog().find("are ignored"), std::string::npos);
    // The installation's list names 6.0, not newer than the installed 6.0, so nothing is
    // downloaded.
    EXPECT_EQ(Run(kInstall), 99);
    EXPECT_TRUE(Opened.isEmpty());

    // Without the installation's server nothing is asked at all.
    WriteAll(QString::fromStdString(DefaultsFile()), "[config]\n");
    EXPECT_EQ(Run(kCheck), 2);
    EXPECT_EQ(Run(kInstall), 99);
    EXPECT_NE(TakeLog().find("no download server or public key in " + DefaultsFile()), std::string::npos);

    // The server is killed so its stderr request log is complete. Exactly two list requests, from
    // the first check and the first install, show that the two runs without a configured server
    // asked nothing.
    Server.kill();
    Server.waitForFinished(5000);
    const QString log = QString::fromUtf8(Server.readAllStandardError());
    EXPECT_FALSE(log.contains("/rogue/")) << log.toStdString();
    EXPECT_EQ(log.count("GET /productSKUs.txt "), 2) << log.toStdString();
}

TEST_F(Updater, FailuresOfTheListEndCheckAndUpdateWith2AndWriteNothing) {
    PublishList("kelto=7.0\n");
    const QString other = MakeKey("other.pem");
    struct TCase {
        const char* what;
        std::function<void()> prepare;
    };
    // Each case, after Configure resets the defaults, breaks one thing: the signer, the signed
    // bytes, the signature file, the list's length, the key, or the server address.
    const std::vector<TCase> cases = {
        {"another key", [&] { PublishList("kelto=7.0\n", other); }},
        {"a changed list",
         [&] {
             PublishList("kelto=7.0\n");
             WriteAll(Root + "/productSKUs.txt", "kelto=6.0\n");
         }},
        {"a short signature",
         [&] {
             PublishList("kelto=7.0\n");
             WriteAll(Root + "/productSKUs.txt.sig", "abc");
         }},
        {"no signature",
         [&] {
             PublishList("kelto=7.0\n");
             QFile::remove(Root + "/productSKUs.txt.sig");
         }},
        {"an oversize list", [&] { PublishList("kelto=7.0\n" + QByteArray(70000, '#')); }},
        {"no public key",
         [&] {
             PublishList("kelto=7.0\n");
             TIniFile(DefaultsFile()).WriteString("config", "publickey", "");
         }},
        {"plain http to another host", [&] { Configure("6.0", "http://192.0.2.1"); }},
        {"an unreachable server", [&] { Configure("6.0", "http://127.0.0.1:1"); }},
    };
    for (const auto& c : cases) {
        Configure("6.0");
        c.prepare();
        // Taken after prepare, so any change that check or update makes to the user file shows up
        // as a difference.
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
    // Appended text, a comment and another section with its own sku, must survive the rewrite
    // unchanged.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("; kept\n[other]\nsku=keep\n");
    f.close();
    // The defaults get a build of their own, and their bytes are saved to show that update writes
    // into the user's file only.
    TIniFile(DefaultsFile()).WriteString("config", "sku", "5.0");
    const QByteArray defaults = ReadAll(QString::fromStdString(DefaultsFile()));
    EXPECT_EQ(Run(kUpdate), 0);
    const QByteArray text = ReadAll(QString::fromStdString(UserFile()));
    EXPECT_TRUE(text.contains("sku=7.1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("; kept\n[other]\nsku=keep\n")) << text.toStdString();
    EXPECT_EQ(ReadAll(QString::fromStdString(DefaultsFile())), defaults);
    PublishList("other=1\n");
    EXPECT_EQ(Run(kUpdate), 0);
    // The default "x" tells a missing key from an empty one: a list without the product leaves an
    // empty recorded build.
    EXPECT_EQ(TIniFile(UserFile()).ReadString("config", "sku", "x"), "");
}

TEST_F(Updater, AGoodInstallOpensAPrivateVerifiedFile) {
    Configure("6.0");
    const QByteArray body = PublishInstaller(300000);
    std::vector<std::pair<qint64, qint64>> steps;
    auto options = Options();
    // Records each (received, total) pair the download reports.
    options.Progress = [&](qint64 r, qint64 t) { steps.emplace_back(r, t); };
    EXPECT_EQ(Run(kInstall, options), 0);
    ASSERT_EQ(Opened.size(), 1);
    const QString path = Opened[0];
    EXPECT_EQ(QFileInfo(path).fileName(), "keltosetup.deb");
    EXPECT_TRUE(path.startsWith(Tmp.path() + "/tmp/"));
    EXPECT_EQ(ReadAll(path), body);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Owner-only access: 0600 for the file and 0700 for the folder holding it.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_FALSE(steps.empty());
    // The last report must carry the full 300000 of 300000 bytes.
    EXPECT_EQ(steps.back(), std::make_pair(qint64(300000), qint64(300000)));
}

// Each failure the user can act on has its own exit code (and so its own
// text in the main program), the log says what happened, and no failure
// leaves a file behind. Guards against every failure giving one code, a
// missing signature logged as "too long" and a time-out as "cancelled".
TEST_F(Updater, EachInstallFailureHasItsCodeAndLogAndLeavesNothingBehind) {
    struct TCase {
        const char* what;
        std::function<void()> prepare;
        int code;
        std::string logged;
        bool openFails = false;
    };
    const auto listedBuild = [&](const QByteArray& build) {
        const QByteArray list = ReadAll(Root + "/productSKUs.txt");
        // Rewrites the current list's build and signs it again; it relies on PublishInstaller
        // having written "kelto=7.0". The list is copied because replace changes the array in
        // place.
        PublishList(QByteArray(list).replace("kelto=7.0", "kelto=" + build));
    };
    const std::vector<TCase> cases = {
        {"no connection",
         [&] {
             PublishInstaller(5000);
             Configure("6.0", "http://127.0.0.1:1");
         },
         kExitNoConnection, "productSKUs.txt: Connection refused"},
        {"list missing",
         [&] {
             PublishInstaller(5000);
             QFile::remove(Root + "/productSKUs.txt");
         },
         kExitServerRefused, "productSKUs.txt: not found on the server (HTTP 404"},
        {"installer missing (HEAD 404)",
         [&] {
             PublishInstaller(5000);
             QFile::remove(Root + "/keltosetup.deb");
         },
         kExitServerRefused, "keltosetup.deb: not found on the server (HTTP 404"},
        {"signature missing",
         [&] {
             PublishInstaller(5000);
             QFile::remove(Root + "/productSKUs.txt.sig");
         },
         kExitSignatureFailed, "the build list's signature is missing"},
        {"bad signature",
         [&] {
             PublishInstaller(5000);
             WriteAll(Root + "/productSKUs.txt.sig", QByteArray(64, 'x'));
         },
         kExitSignatureFailed, "signature does not verify"},
        {"hash mismatch", [&] { PublishInstaller(5000, QByteArray(64, 'a')); }, kExitSignatureFailed,
         "SHA-256 does not match"},
        {"listed size smaller: cut off", [&] { PublishInstaller(200000, {}, 1000); }, kExitSignatureFailed,
         "longer than the 1000 bytes"},
        {"listed size larger", [&] { PublishInstaller(5000, {}, 6000); }, kExitSignatureFailed,
         "has 5000 bytes, not the 6000"},
        {"no hash line",
         [&] {
             PublishInstaller(5000);
             PublishList("kelto=7.0\nkeltosetup.deb.size=5000\n");
         },
         kExitInstallFailed, "no valid hash and size"},
        {"an old list replayed",
         [&] {
             PublishInstaller(5000);
             listedBuild("5.9");
         },
         kExitInstallFailed, "no build of kelto newer than the installed 6.0"},
        {"the same build",
         [&] {
             PublishInstaller(5000);
             listedBuild("6.0");
         },
         kExitInstallFailed, "newer than the installed"},
        {"the desktop cannot open it", [&] { PublishInstaller(5000); }, kExitInstallFailed, "could not open", true},
    };
    for (const auto& c : cases) {
        Configure("6.0");
        c.prepare();
        // Set before each run, since only the last case makes opening fail.
        OpenResult = !c.openFails;
        Opened.clear();
        TakeLog();
        EXPECT_EQ(Run(kInstall), c.code) << c.what;
        // Only the case whose opener fails gets as far as the opener; every other failure ends
        // before it.
        EXPECT_EQ(Opened.size(), c.openFails ? 1 : 0) << c.what;
        EXPECT_TRUE(TempEmpty()) << c.what;
        const std::string log = TakeLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << "\n" << log;
        // No case may log the signature as "longer than 64", whatever went wrong.
        EXPECT_EQ(log.find("longer than 64"), std::string::npos) << c.what << "\n" << log;
    }
}

TEST_F(Updater, AServerThatNeverAnswersEndsByTheTimeOut) {
    // The port takes connections but never sends a byte, so only the read time-out can end the
    // run.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Configure("6.0", QString("http://127.0.0.1:%1").arg(silent.serverPort()).toStdString());
    auto options = Options();
    // 300 ms bounds keep the test short and must show up in the log's time-out message.
    options.ListTimeoutMs = 300;
    options.DownloadTimeoutMs = 300;
    TakeLog();
    EXPECT_EQ(Run(kCheck, options), 2);
    EXPECT_EQ(Run(kInstall, options), kExitTimedOut);
    EXPECT_TRUE(TempEmpty());
    const std::string log = TakeLog();
    EXPECT_NE(log.find("time-out, no data for 300 ms"), std::string::npos) << log;
    // A time-out must be logged as such, not as a cancelled operation.
    EXPECT_EQ(log.find("Operation canceled"), std::string::npos) << log;
}

// Guards against a run without end: a server sending a byte now and then
// kept the list or the download going for ever.
TEST_F(Updater, ASlowServerEndsWithinTheOverallLimit) {
    PublishInstaller(5000);
    auto options = Options();
    options.ListLimitMs = 1000;
    options.DownloadFloorMs = 1000;
    // A rate this high makes the allowance that grows with the file's size negligible beside the
    // floor.
    options.DownloadMinBytesPerSecond = 1000000000; // the floor alone
    QElapsedTimer clock;

    // The trickle sends the list slowly, so both the check and the install must stop at the 1 s
    // list limit.
    Configure("6.0", StartTrickle("productSKUs.txt"));
    TakeLog();
    clock.start();
    EXPECT_EQ(Run(kCheck, options), 2);
    EXPECT_EQ(Run(kInstall, options), kExitTimedOut);
    // Unlimited, the trickle would take minutes; the bounds only show that
    // each run ended at its limit.
    EXPECT_LT(clock.elapsed(), 30000);
    std::string log = TakeLog();
    EXPECT_NE(log.find("productSKUs.txt: time-out, not complete within 1 s"), std::string::npos) << log;

    // Now the installer is the slow file, so the download limit decides.
    Configure("6.0", StartTrickle("keltosetup.deb"));
    clock.start();
    EXPECT_EQ(Run(kInstall, options), kExitTimedOut);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(TempEmpty());
    log = TakeLog();
    EXPECT_NE(log.find("keltosetup.deb: time-out, not complete within 1 s"), std::string::npos) << log;
    EXPECT_EQ(log.find("Operation canceled"), std::string::npos) << log;
}

// Guards against a connection lost part way through being taken for a
// complete answer (and then for a file that fails its check).
// A connection lost part way through the download was once reported as a
// server that could not be reached.
TEST_F(Updater, AConnectionLostDuringTheDownloadIsACutOffDownload) {
    PublishInstaller(5000);
    Configure("6.0", StartTrickle("keltosetup.deb"));
    auto options = Options();
    options.Progress = [&](qint64 received, qint64) {
        // Kills the trickle server once 10 bytes of the installer have come, so the connection
        // closes before the 5000 bytes are complete.
        if (received == 10) Trickles.back()->kill();
    };
    TakeLog();
    EXPECT_EQ(Run(kInstall, options), kExitCutOff);
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(TempEmpty());
    // The log line names the installer's URL path.
    EXPECT_NE(TakeLog().find("/keltosetup.deb: "), std::string::npos);
}

TEST_F(Updater, CancelInTheProgressWindowEndsTheRunAndLeavesNothing) {
    PublishInstaller(5000);
    Configure("6.0", StartTrickle("keltosetup.deb"));
    TQorVersionMainForm form;
    auto options = Options();
    qint64 received = 0;
    options.Progress = [&](qint64 r, qint64 t) {
        // The user clicks once the first bytes have come; the click is
        // handled while the download waits for more.
        if (received == 0) QTimer::singleShot(0, form.CancelButton(), &QPushButton::click);
        received = r;
        // Feeds the window as the executable would, so the test exercises the window's own cancel
        // path.
        form.HttpWork(r, t);
    };
    TQorVersion updater(ParseParams(kInstall), options);
    // The window's Cancel is wired to the updater's Cancel, which must end Process with
    // kExitInstallCanceled.
    form.OnCancel([&] { updater.Cancel(); });
    form.show();
    QElapsedTimer clock;
    clock.start();
    TakeLog();
    EXPECT_EQ(updater.Process(), kExitInstallCanceled);
    // The trickle would take minutes; the bound only shows the run ended.
    EXPECT_LT(clock.elapsed(), 30000);
    // Some bytes but not all: the run stopped part way through the download.
    EXPECT_GT(received, 0);
    EXPECT_LT(received, 5000);
    // After a cancel the button must be disabled, so a second click cannot be made.
    EXPECT_FALSE(form.CancelButton()->isEnabled());
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(TempEmpty());
    EXPECT_NE(TakeLog().find("keltosetup.deb: cancelled by the user"), std::string::npos);
}

TEST(UpdaterProgressForm, LabelUsesTheLocaleAndUnknownLengthsShowABusyBar) {
    // The default locale is saved before the test changes it and restored at the end, so later
    // tests see the usual one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TQorVersionMainForm form;
    EXPECT_EQ(form.windowTitle(), "QorVersion");
    EXPECT_EQ(form.size(), QSize(425, 97));
    EXPECT_EQ(form.CancelButton()->text(), "Cancel");
    form.HttpWork(1234567, 1234567);
    // Bytes are divided by 1000 and rounded, with the locale's grouping: 1234567 becomes 1,235 K.
    EXPECT_EQ(form.SofarLabel()->text(), "1,235 K");
    EXPECT_EQ(form.Bar()->value(), 100);
    form.HttpWork(617283, 1234567);
    // 617283 of 1234567 is 49.99...%, and the bar shows 49, so the percentage is cut, not rounded.
    EXPECT_EQ(form.Bar()->value(), 49);
    form.HttpWork(5000, 0);
    // An unknown total of 0 sets the maximum to 0, which QProgressBar draws as a busy indicator.
    EXPECT_EQ(form.Bar()->maximum(), 0);
    EXPECT_EQ(form.SofarLabel()->text(), "5 K");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German groups thousands with a dot.
    EXPECT_EQ(SofarText(1234567), "1.235 K");
    QLocale::setDefault(saved);
}

// The built program, as the main program starts it, from a copy of the
// program folder whose defaults name the test's server and key.
class UpdaterProgram : public Updater {
protected:
    void SetUp() override {
        Updater::SetUp();
        // Stops when the base setup failed, since there is no server or folder to copy into.
        if (HasFatalFailure()) return;
        // The copy sits in prog beside the kelto.config that Configure writes there, as the
        // defaults file beside the program.
        ASSERT_TRUE(QFile::copy(KELTO_UPDATER, Program()));
    }
    QString Program() const { return Tmp.path() + "/prog/qorversion"; }
    void Prepare(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the user's configuration at Tmp/config, where UserFile lies.
        env.insert("XDG_CONFIG_HOME", Tmp.path() + "/config");
        env.insert("XDG_STATE_HOME", Tmp.path() + "/state");
        env.insert("TMPDIR", Tmp.path() + "/tmp");
        // The offscreen platform needs no display; under it the installer cannot be opened.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Qt puts a missing runtime folder into the temporary one.
        env.insert("XDG_RUNTIME_DIR", Tmp.path() + "/run");
        QDir(Tmp.path()).mkpath("run");
        // Owner-only permissions, since Qt expects a private runtime folder.
        QFile::setPermissions(Tmp.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        p.setProcessEnvironment(env);
        p.setProgram(Program());
    }
    int Exec(const QStringList& args) {
        QProcess p;
        Prepare(p);
        p.setArguments(args);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        // The exit code's low 8 bits: an exit with -1 reads back as 255.
        return p.exitCode();
    }
};

TEST_F(UpdaterProgram, IncompleteOrUnsafeCommandLinesEndWithMinusOne) {
    // Missing mode or product, install without an installer, and product or installer names
    // holding "..", "/" or "a..b".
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
    // The user's file may name another server and key; they are not read.
    TIniFile user(UserFile());
    user.WriteString("config", "server", "http://127.0.0.1:1");
    user.WriteString("config", "publickey", PublicKey(MakeKey("rogue.pem")));
    // The recorded 6.0 against the listed 7.0 gives 1; update then records 7.0, so the next check
    // gives 0.
    EXPECT_EQ(Exec({"/CHECK", "/PRODUCT=Kelto"}), 1);
    EXPECT_EQ(Exec({"/update", "/product=Kelto"}), 0);
    EXPECT_EQ(Exec({"/check", "/product=kelto"}), 0);
    // The recorded build goes back to 6.0, so the install downloads and then cannot open the file
    // under offscreen.
    TIniFile(UserFile()).WriteString("config", "sku", "6.0");
    EXPECT_EQ(Exec({"/install", "/product=Kelto", "/installer=keltosetup.deb"}), 99);
    // The downloaded installer must be gone after the failed open.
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
        Sh("cd '" + d +
           "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
           "-subj /CN=TestCA -keyout ca.key -out ca.pem 2>/dev/null && "
           "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 "
           "-keyout srv.key -out srv.csr 2>/dev/null && printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && "
           "openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile ext.cnf "
           "-out srv.pem 2>/dev/null");
        Tls.setProgram("python3");
        // The script's path comes from KELTO_TLS_SERVER; it serves Root with the new certificate
        // and key.
        Tls.setArguments({"-u", KELTO_TLS_SERVER, Root, d + "/srv.pem", d + "/srv.key", Server_()});
        Tls.start();
        ASSERT_TRUE(Tls.waitForStarted(10000));
        TlsPort = ReadPort(Tls);
        ASSERT_GT(TlsPort, 0) << Tls.readAllStandardError().toStdString();
        // The CA is loaded once, so trusting runs can add it through ExtraCaCertificates.
        Ca = QSslCertificate::fromPath(d + "/ca.pem");
        ASSERT_EQ(Ca.size(), 1);
    }
    void TearDown() override {
        // The TLS server is killed before the base TearDown stops the plain server and the
        // trickles.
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
    // The opened installer's folder is removed, so the later TempEmpty sees only what the
    // untrusting runs leave.
    for (const QString& path : Opened) QDir(QFileInfo(path).absolutePath()).removeRecursively();
    Opened.clear();

    // Without the extra CA the certificate does not verify: the check ends with 2, the install
    // with 99, and nothing is downloaded.
    EXPECT_EQ(Run(kCheck), 2);
    EXPECT_EQ(Run(kInstall), 99);
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(TempEmpty());
}

TEST_F(UpdaterTls, ARedirectFromHttpsToPlainHttpIsRefused) {
    PublishList("kelto=7.0\n");
    // The /redir path is expected to redirect to plain http, so even a trusting run must fail with
    // 2.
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
    // An empty recorded build in the user's file, and none in the defaults.
    Configure("");
    // Ends with 0, and the server's log, read after the kill, holds no request at all.
    EXPECT_EQ(Exec({"/check", "/product=Kelto", "/installer=keltosetup.deb"}), 0);
    Server.kill();
    Server.waitForFinished(5000);
    EXPECT_FALSE(QString::fromUtf8(Server.readAllStandardError()).contains("GET "));
}

TEST_F(UpdaterProgram, AKilledInstallLeavesNoPartialDownload) {
    PublishInstaller(5000);
    Configure("6.0", StartTrickle("keltosetup.deb"));
    QProcess p;
    Prepare(p);
    p.setArguments({"/install", "/product=Kelto", "/installer=keltosetup.deb"});
    p.start();
    ASSERT_TRUE(p.waitForStarted(10000));
    // Killed once some bytes of the installer have arrived.
    QProcess& trickle = *Trickles.back();
    QByteArray served;
    QDeadlineTimer deadline(30000);
    // Reads the trickle's request log until it names the installer, the program exits, or 30 s
    // pass.
    while (!served.contains("GET /keltosetup.deb") && !deadline.hasExpired() && p.state() == QProcess::Running) {
        trickle.waitForReadyRead(100);
        served += trickle.readAllStandardError();
    }
    ASSERT_TRUE(served.contains("GET /keltosetup.deb")) << served.toStdString();
    // At one byte each 50 ms, half a second lets about 10 bytes of the installer arrive before the
    // kill.
    QThread::msleep(500);
    ASSERT_EQ(p.state(), QProcess::Running);
    // On Unix kill sends SIGKILL, so the program gets no chance to remove anything; an empty tmp
    // shows that nothing it wrote there remains.
    p.kill();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_TRUE(TempEmpty());
}

} // namespace qor_version_test
} // namespace kelto::test
