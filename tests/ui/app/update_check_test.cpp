#include "ui/app/update_check.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/product_update/product_update_form.h"
#include "ui/logic/update_check/update_check.h"

using namespace kelto;
using namespace kelto::ui;

namespace {

class TScriptedPrompt : public IUpdatePrompt {
public:
    bool AskToUpdate() override {
        ++Asked;
        return Answer;
    }
    bool Answer = false;
    int Asked = 0;
};

class UpdateCheck : public test::TUiTest {
protected:
    // A stand-in updater: records its arguments, one line per run, and ends
    // with the code given for the mode; body runs first when given.
    QString Updater(int checkCode, int installCode, const QString& body = {}) {
        const QString path = Dir.path() + "/qorversion";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QString("#!/bin/sh\necho \"$@\" >> '%1'\n%2\ncase \"$1\" in /check) exit %3;; *) exit %4;; esac\n")
                    .arg(LogPath(), body)
                    .arg(checkCode)
                    .arg(installCode)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString LogPath() const { return Dir.path() + "/calls.txt"; }
    QStringList Calls() const {
        QFile f(LogPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir Dir;
    TScriptedPrompt Prompt;
};

const QString kCheckLine = "/check /product=Kelto /installer=keltosetup.deb";
const QString kInstallLine = "/install /product=Kelto /installer=keltosetup.deb";

} // namespace

TEST_F(UpdateCheck, AbsentUpdaterMeansNoUpdateAndNoMessage) {
    EXPECT_FALSE(CheckForUpdate(Dir.path() + "/none", Prompt));
    EXPECT_EQ(Prompt.Asked, 0);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(UpdateCheck, CheckCodesOtherThanOneOfferNothing) {
    for (int code : {0, 2, 99}) {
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

TEST_F(UpdateCheck, AFailedDownloadOrACrashShowsTheMessageAndStartUpContinues) {
    Prompt.Answer = true;
    for (const auto& [code, body] : std::vector<std::pair<int, QString>>{{99, ""}, {0, "[ \"$1\" = /install ] && kill -SEGV $$"}}) {
        Messages.Shown.clear();
        EXPECT_FALSE(CheckForUpdate(Updater(1, code, body), Prompt));
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, "Unable to download installation file keltosetup.deb");
    }
}

TEST_F(UpdateCheck, ACheckStillRunningAtTheLimitIsStoppedAndMeansNoUpdate) {
    EXPECT_FALSE(CheckForUpdate(Updater(1, 0, "exec sleep 60"), Prompt, 300));
    EXPECT_EQ(Prompt.Asked, 0);
    EXPECT_TRUE(Messages.Shown.empty());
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
        EXPECT_TRUE(form->YesButton()->isDefault());
        EXPECT_EQ(form->YesButton()->text(), "&Yes");
        EXPECT_EQ(form->NoButton()->text(), "&No");
        form->YesButton()->click();
    });
    EXPECT_TRUE(prompt.AskToUpdate());
    EXPECT_TRUE(sawDialog);
}
