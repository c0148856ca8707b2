/*
 * Tests CheckForUpdate by running a generated shell script as the updater and answering its
 * question with a scripted IUpdatePrompt. The script logs its arguments and exits with codes the
 * test picks for the check run and for the install run. Each test sets the prompt's answer and the
 * script's codes, calls CheckForUpdate, then compares the logged command lines, the number of
 * times the prompt was asked and the fixture's Messages record. In these tests an install run
 * follows the check only when the check exited 1 and the prompt answered yes. The last tests add a
 * real TSplashForm and the real TProductUpdatePrompt, which is driven from a zero-delay timer
 * while its modal dialog is open.
 */
#include "ui/app/update_check.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

#include "tests/ui/support/ui_fixture.h"
#include "ui/app/splash_form.h"
#include "ui/dialogs/product_update/product_update_form.h"
#include "ui/logic/update_check/update_check.h"

namespace kelto::test {
namespace update_check_test {

using namespace kelto::ui;

// The test sets the answer beforehand. The prompt counts its calls and notes whether the splash
// was visible at the moment of asking, so a test can check that the splash was hidden before the
// question appeared.
class TScriptedPrompt : public IUpdatePrompt {
public:
    bool AskToUpdate() override {
        ++Asked;
        // SplashForm is null in tests without a splash, and then SplashVisibleWhenAsked stays
        // false.
        if (SplashForm) SplashVisibleWhenAsked = SplashForm->isVisible();
        return Answer;
    }
    bool Answer = false;
    int Asked = 0;
    bool SplashVisibleWhenAsked = false;
};

// gtest builds a new fixture for each test, so each test gets its own temporary directory for the
// script and its call log.
class UpdateCheck : public test::TUiTest {
protected:
    // A stand-in updater: records its arguments, one line per run, and ends
    // with the code given for the mode; body runs first when given.
    QString Updater(int checkCode, int installCode, const QString& body = {}) {
        const QString path = Dir.path() + "/qorversion";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The script appends all its arguments to the log, runs the optional body, then exits with
        // checkCode when the first argument is /check and with installCode otherwise. For example,
        // Updater(1, 97) exits 1 for the check and 97 for the install. arg(LogPath(), body) fills
        // %1 and %2 in one pass, and the two later arg calls fill %3 and then %4.
        f.write(QString("#!/bin/sh\necho \"$@\" >> '%1'\n%2\ncase \"$1\" in /check) exit %3;; *) exit %4;; esac\n")
                    .arg(LogPath(), body)
                    .arg(checkCode)
                    .arg(installCode)
                    .toUtf8());
        f.close();
        // Only the owner gets the execute bit, which is enough for the test process to run the
        // file as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString LogPath() const { return Dir.path() + "/calls.txt"; }
    QStringList Calls() const {
        QFile f(LogPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        // A missing log means the script never ran, which gives an empty list. SkipEmptyParts
        // drops the empty piece after the final newline.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir Dir;
    TScriptedPrompt Prompt;
};

// These are the exact argument lines the script logs for a check run and an install run.
const QString kCheckLine = "/check /product=Kelto /installer=keltosetup.deb";
const QString kInstallLine = "/install /product=Kelto /installer=keltosetup.deb";

TEST_F(UpdateCheck, AbsentUpdaterMeansNoUpdateAndNoMessage) {
    // The path names a file that is never created, so there is nothing to run.
    EXPECT_FALSE(CheckForUpdate(Dir.path() + "/none", Prompt));
    EXPECT_EQ(Prompt.Asked, 0);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(UpdateCheck, CheckCodesOtherThanOneOfferNothing) {
    for (int code : {0, 2, 99}) {
        // The log is removed each round, so Calls holds only this round's runs.
        QFile::remove(LogPath());
        EXPECT_FALSE(CheckForUpdate(Updater(code, 0), Prompt)) << code;
        EXPECT_EQ(Calls(), QStringList{kCheckLine}) << code;
    }
    EXPECT_EQ(Prompt.Asked, 0);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(UpdateCheck, NoAnswerContinuesWithoutInstalling) {
    Prompt.Answer = false;
    EXPECT_FALSE(CheckForUpdate(Updater(1, 0), Prompt));
    EXPECT_EQ(Prompt.Asked, 1);
    EXPECT_EQ(Calls(), QStringList{kCheckLine});
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(UpdateCheck, YesAndAnOpenedInstallerEndsTheProgram) {
    Prompt.Answer = true;
    EXPECT_TRUE(CheckForUpdate(Updater(1, 0), Prompt));
    EXPECT_EQ(Calls(), (QStringList{kCheckLine, kInstallLine}));
    EXPECT_TRUE(Messages.Shown.empty());
}

// Each install failure the user can act on has its own text; before, every
// one of them (a tampered package too) said only that the download failed.
TEST_F(UpdateCheck, EachInstallFailureShowsItsTextAndStartUpContinues) {
    Prompt.Answer = true;
    const std::string again = " You will be asked again at the next start.";
    const std::vector<std::pair<int, std::string>> cases = {
        {94, "Unable to download installation file keltosetup.deb: the download took too long and was stopped. "
             "Nothing was installed." +
                 again},
        {95, "The update keltosetup.deb failed its signature check, so it may have been changed on its way. Nothing "
             "was installed. If this happens again, please contact support."},
        {96, "Unable to download installation file keltosetup.deb: the download server refused the request. Try "
             "again later." +
                 again},
        {97, "Unable to download installation file keltosetup.deb: the download server could not be reached. Check "
             "the network connection." +
                 again},
        {98, "The download of keltosetup.deb was cancelled. Nothing was installed." + again},
    };
    for (const auto& [code, text] : cases) {
        // Cleared each round, so the expected count of one applies to each exit code separately.
        Messages.Shown.clear();
        EXPECT_FALSE(CheckForUpdate(Updater(1, code), Prompt)) << code;
        ASSERT_EQ(Messages.Shown.size(), 1u) << code;
        EXPECT_EQ(Messages.Shown[0].Text, text);
    }
}

TEST_F(UpdateCheck, AFailedDownloadOrACrashShowsTheMessageAndStartUpContinues) {
    Prompt.Answer = true;
    for (const auto& [code, body] :
         std::vector<std::pair<int, QString>>{{99, ""}, {0, "[ \"$1\" = /install ] && kill -SEGV $$"}}) {
        Messages.Shown.clear();
        EXPECT_FALSE(CheckForUpdate(Updater(1, code, body), Prompt));
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, "Unable to download installation file keltosetup.deb");
    }
}

TEST_F(UpdateCheck, ACheckStillRunningAtTheLimitIsStoppedAndMeansNoUpdate) {
    // A limit of 300 is passed as the third argument. The 60-second sleep outlasts it, so the
    // check must be stopped and counted as no update.
    EXPECT_FALSE(CheckForUpdate(Updater(1, 0, "exec sleep 60"), Prompt, 300));
    EXPECT_EQ(Prompt.Asked, 0);
    EXPECT_TRUE(Messages.Shown.empty());
}

// Guards against a hung start-up: the install run was waited for without end.
TEST_F(UpdateCheck, AnInstallStillRunningAtTheLimitIsStoppedAndStartUpContinues) {
    Prompt.Answer = true;
    QElapsedTimer clock;
    clock.start();
    // The check gets 30000 and the install gets 300. The sleep runs only for /install, so the
    // check exits 1 at once and the install is the run that gets cut off. An elapsed time under
    // 20000 ms shows the 60-second sleep was not waited out.
    EXPECT_FALSE(CheckForUpdate(Updater(1, 0, "[ \"$1\" = /install ] && exec sleep 60"), Prompt, 30000, 300));
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // A stopped install reports the same "took too long" wording as exit code 94.
    EXPECT_NE(Messages.Shown[0].Text.find("the download took too long"), std::string::npos);
}

// Guards against the question opening beneath the stay-on-top splash, where
// the user saw only "Updating database..." and start-up looked hung.
TEST_F(UpdateCheck, TheSplashSaysWhatIsGoingOnAndGivesWayToTheQuestion) {
    TSplashForm splash;
    SplashForm = &splash;
    splash.show();
    splash.SetWaitMessage("Updating database...");
    // No update: the splash stays, telling what was done.
    EXPECT_FALSE(CheckForUpdate(Updater(0, 0), Prompt));
    EXPECT_EQ(splash.WaitLabel()->text().toStdString(), "Checking for updates...");
    EXPECT_TRUE(splash.isVisible());

    Prompt.Answer = true;
    EXPECT_FALSE(CheckForUpdate(Updater(1, 99), Prompt));
    EXPECT_EQ(Prompt.Asked, 1);
    // The prompt ran after the splash had already been hidden.
    EXPECT_FALSE(Prompt.SplashVisibleWhenAsked);
    EXPECT_FALSE(splash.isVisible()) << "nor above the box that follows";
    ASSERT_EQ(Messages.Shown.size(), 1u);

    // The real question: the active window, with the splash out of the way.
    splash.show();
    TProductUpdatePrompt real;
    bool seen = false;
    // A zero-delay timer fires inside the modal dialog's event loop, once the dialog is open,
    // because AskToUpdate does not return until the dialog is answered.
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<TProductUpdateForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(splash.isVisible());
        // Answering No means nothing is installed, so CheckForUpdate returns false below.
        form->NoButton()->click();
    });
    EXPECT_FALSE(CheckForUpdate(Updater(1, 0), real));
    EXPECT_TRUE(seen);
    // The global is cleared before the local splash goes out of scope.
    SplashForm = nullptr;
}

TEST_F(UpdateCheck, TheRealDialogAnswersYesByDefault) {
    TProductUpdatePrompt prompt;
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<TProductUpdateForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        sawDialog = true;
        EXPECT_EQ(form->windowTitle(), "Product Update");
        EXPECT_EQ(form->size(), QSize(427, 220));
        // Yes is the default button, so pressing Enter accepts the update.
        EXPECT_TRUE(form->YesButton()->isDefault());
        EXPECT_EQ(form->YesButton()->text(), "&Yes");
        EXPECT_EQ(form->NoButton()->text(), "&No");
        form->YesButton()->click();
    });
    // Clicking Yes in the timer makes AskToUpdate return true.
    EXPECT_TRUE(prompt.AskToUpdate());
    EXPECT_TRUE(sawDialog);
}

} // namespace update_check_test
} // namespace kelto::test
