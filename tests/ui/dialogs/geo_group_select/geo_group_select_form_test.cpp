// "Add Panel to Group": one upper-case letter, an 80-character description,
// trimmed texts on OK and untouched arguments otherwise.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/geo_group_select/geo_group_select_form.h"

namespace kelto::test {
namespace geo_group_select_form_test {

using ui::TGeoGroupSelectForm;

// No main window is needed. The dialog is built on its own or run through Execute.
class GeoGroupSelectFormTest : public TUiTest {};

TEST_F(GeoGroupSelectFormTest, TakesOneLetterUpperCasedAndEightyCharacters) {
    TGeoGroupSelectForm form;
    // The group field takes a single letter and upper-cases it. After "B", both a second letter
    // and a digit are dropped, and on an empty field a digit alone is refused too.
    QTest::keyClicks(form.GroupEdit(), "b");
    EXPECT_EQ(form.GroupEdit()->text(), "B");
    QTest::keyClicks(form.GroupEdit(), "c7");
    EXPECT_EQ(form.GroupEdit()->text(), "B") << "a second letter or a digit is refused";
    form.GroupEdit()->clear();
    QTest::keyClicks(form.GroupEdit(), "5");
    EXPECT_EQ(form.GroupEdit()->text(), "");
    // 81 characters are typed and only the first 80 are kept.
    QTest::keyClicks(form.DescEdit(), QString(81, 'x'));
    EXPECT_EQ(form.DescEdit()->text().size(), 80);
}

// Answers the modal dialog from the event loop: run is given the dialog.
void Answer(const std::function<void(TGeoGroupSelectForm&)>& run) {
    // A zero-delay timer fires only once Execute's modal loop is running, so the dialog exists by
    // then. The active modal widget is tried first, and otherwise the first top-level
    // TGeoGroupSelectForm found is used.
    QTimer::singleShot(0, [run] {
        auto* form = dynamic_cast<TGeoGroupSelectForm*>(QApplication::activeModalWidget());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!form) form = dynamic_cast<TGeoGroupSelectForm*>(w);
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_NE(form, nullptr);
        run(*form);
    });
}

TEST_F(GeoGroupSelectFormTest, OkTrimsAndCancelOrCloseLeaveTheArgumentsAlone) {
    std::string group = "Z";
    std::string desc = "old";
    // Answer is queued before Execute because Execute blocks until the dialog is closed.
    Answer([](TGeoGroupSelectForm& f) { f.reject(); });
    EXPECT_FALSE(TGeoGroupSelectForm::Execute(nullptr, group, desc));
    Answer([](TGeoGroupSelectForm& f) { f.close(); });
    EXPECT_FALSE(TGeoGroupSelectForm::Execute(nullptr, group, desc));
    EXPECT_EQ(group, "Z");
    EXPECT_EQ(desc, "old");
    Answer([](TGeoGroupSelectForm& f) {
        QTest::keyClicks(f.GroupEdit(), "c");
        // The surrounding spaces are trimmed on OK, so desc becomes "North run".
        f.DescEdit()->setText("  North run  ");
        f.accept();
    });
    EXPECT_TRUE(TGeoGroupSelectForm::Execute(nullptr, group, desc));
    EXPECT_EQ(group, "C");
    EXPECT_EQ(desc, "North run");
}

} // namespace geo_group_select_form_test
} // namespace kelto::test
