// The splash: its window, its picture and the wait text it shows at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include <memory>

#include "tests/ui/support/ui_fixture.h"
#include "ui/app/splash_form.h"

namespace kelto::test {
namespace splash_form_test {

using namespace kelto::ui;

class Splash : public TUiTest {};

TEST_F(Splash, IsAFramelessStayOnTopWindowWithThePictureAndAnItalicWaitText) {
    auto splash = std::make_unique<TSplashForm>();
    // The splash is published through SplashForm, and the test never clears it, so the check after
    // reset shows that destroying the splash clears the pointer.
    SplashForm = splash.get();
    EXPECT_EQ(splash->size(), QSize(612, 412));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->testAttribute(Qt::WA_TranslucentBackground)) << "transparency from the picture";
    auto* image = splash->findChild<QLabel*>("SplashImage");
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_TRUE(Messages.Shown.empty());

    EXPECT_TRUE(splash->WaitLabel()->font().italic());
    // The wait line runs along the bottom edge. It starts at y 384 and is 16 pixels high, ending
    // at 400, 12 pixels above the 412-pixel bottom, and it spans the full 612 width.
    EXPECT_EQ(splash->WaitLabel()->geometry(), QRect(0, 384, 612, 16));
    splash->SetWaitMessage("Updating database...");
    EXPECT_EQ(splash->WaitLabel()->text().toStdString(), "Updating database...");

    // Destroying the splash must null SplashForm, because progress reporting goes through that
    // pointer.
    splash.reset();
    EXPECT_EQ(SplashForm, nullptr) << "progress is no longer sent to a freed splash";
}

TEST_F(Splash, TheApplicationIsNamedKeltoInTheFusionStyleWithoutADisplayName) {
    EXPECT_EQ(QApplication::applicationName().toStdString(), "Kelto");
    EXPECT_EQ(QApplication::style()->name().toLower().toStdString(), "fusion");
    // The display name is never set, so Qt falls back to the application name and "Kelto" appears
    // here too.
    EXPECT_EQ(QApplication::applicationDisplayName().toStdString(), "Kelto") << "Qt's default, not set";
}

} // namespace splash_form_test
} // namespace kelto::test
