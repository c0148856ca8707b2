// The criteria dialog on the seeded standards: tabs by code, the cell
// editor, storing on a change of standard and on close, and defaults.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QAbstractItemDelegate>
#include <QTest>

#include <string>
#include <vector>

#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"

namespace kelto::test {
namespace criteria_maint_form_test {

using namespace kelto::ui;

class CriteriaMaint : public TMainWindowTest {
protected:
    int StandardIndex(TCriteriaMaintForm& form, const std::string& code) {
        return form.StandardsCombo()->findText(QString::fromStdString(code + " - "), Qt::MatchStartsWith);
    }
    TCriteria* Row(TCriteriaMaintForm& form, TCriteriaGrid g, int row) {
        const QTableWidgetItem* item = form.Grid(g)->item(row, 0);
        return item ? reinterpret_cast<TCriteria*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
    }
    // The stored used value of the criterion with this term and type.
    double Stored(const std::string& code, const std::string& term, int analysisType) {
        TStandardList list;
        TStandard::LoadList(list);
        for (const auto& s : list) {
            if (s->Code() != code) continue;
            s->Load();
            for (const auto& c : s->Criterias())
                if (c->Term() == term && c->AnalysisType() == analysisType) return c->UsedValue();
        }
        return -1;
    }
    QLineEdit* OpenEditor(TCriteriaMaintForm& form, TCriteriaGrid g, int row) {
        QTableWidget* grid = form.Grid(g);
        grid->editItem(grid->item(row, grid->columnCount() - 1));
        return grid->findChild<QLineEdit*>("UsedEditor");
    }
};

TEST_F(CriteriaMaint, TabsFollowTheStandardsCode) {
    TCriteriaMaintForm form(nullptr);
    form.show();
    const int ncma = StandardIndex(form, "NCMA3");
    const int aashto = StandardIndex(form, "AASHTO");
    ASSERT_GE(ncma, 0);
    ASSERT_GE(aashto, 0);
    form.ChooseStandard(ncma);
    EXPECT_EQ(form.PageControl()->tabText(cgFactors), "Factors of Safety");
    EXPECT_FALSE(form.PageControl()->isTabVisible(cgLoadResistance));
    form.ChooseStandard(aashto);
    EXPECT_EQ(form.PageControl()->tabText(cgFactors), "Capacity Demand Ratios");
    EXPECT_TRUE(form.PageControl()->isTabVisible(cgLoadResistance));
    EXPECT_EQ(form.Grid(cgFactors)->horizontalHeaderItem(0)->text(), "Category");
}

TEST_F(CriteriaMaint, ExcludedTermsNeverShowAndEmptyGridsKeepOneRow) {
    TCriteriaMaintForm form(nullptr);
    bool sawEmpty = false;
    for (int s = 0; s < form.StandardsCombo()->count(); ++s) {
        form.ChooseStandard(s);
        for (int t = 0; t < form.ATypeListBox()->count(); ++t) {
            form.ChooseAnalysisType(t);
            for (bool seismic : {false, true}) {
                form.SeismicButton(cgFactors)->setChecked(seismic);
                for (int g = 0; g < kCriteriaGridCount; ++g) {
                    QTableWidget* grid = form.Grid(TCriteriaGrid(g));
                    EXPECT_GE(grid->rowCount(), 1);
                    if (!Row(form, TCriteriaGrid(g), 0)) {
                        sawEmpty = true;
                        EXPECT_EQ(grid->rowCount(), 1);
                        EXPECT_EQ(grid->item(0, 0)->text(), "");
                    }
                    for (int r = 0; r < grid->rowCount(); ++r)
                        if (TCriteria* c = Row(form, TCriteriaGrid(g), r)) {
                            EXPECT_NE(c->Term(), "FSGlobal");
                            EXPECT_NE(c->Term(), "RSTOP");
                            EXPECT_NE(c->Term(), "RSBOTTOM");
                        }
                }
            }
        }
    }
    EXPECT_TRUE(sawEmpty) << "some analysis type has no criteria of some kind";
}

TEST_F(CriteriaMaint, EditorStartsWithoutSeparatorsAndTheEditSurvivesSwitchAndRestart) {
    TCriteriaMaintForm form(nullptr);
    form.show();
    const int ncma = StandardIndex(form, "NCMA3");
    form.ChooseStandard(ncma);
    form.ChooseAnalysisType(1); // reinforced analysis has empirical checks
    form.PageControl()->setCurrentIndex(cgEmpirical);
    TCriteria* c = Row(form, cgEmpirical, 0);
    ASSERT_NE(c, nullptr);
    const std::string term = c->Term();
    const int type = c->AnalysisType();
    c->SetUsedValue(1500);
    form.ChooseAnalysisType(0);
    form.ChooseAnalysisType(1);
    const int last = form.Grid(cgEmpirical)->columnCount() - 1;
    QLineEdit* editor = OpenEditor(form, cgEmpirical, 0);
    ASSERT_NE(editor, nullptr);
    const QString start = editor->text();
    EXPECT_FALSE(start.contains(','));
    EXPECT_TRUE(start.startsWith("1500")) << start.toStdString();
    editor->selectAll();
    QTest::keyClicks(editor, "1234");
    EXPECT_EQ(c->UsedValue(), FromDisplayUnits(c->MeasureType(), 1234));
    QAbstractItemDelegate* delegate = form.Grid(cgEmpirical)->itemDelegateForColumn(last);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
    const QString shown = form.Grid(cgEmpirical)->item(0, last)->text();
    EXPECT_TRUE(shown.startsWith("1,234")) << shown.toStdString();

    // The same term under the other analysis types follows.
    for (const auto& other : form.Standard()->Criterias())
        if (other->CriteriaType() == ctEmpirical && other->Term() == term) {
            EXPECT_EQ(other->UsedValue(), c->UsedValue());
        }

    form.ChooseStandard(StandardIndex(form, "AASHTO"));
    EXPECT_EQ(Stored("NCMA3", term, type), c->UsedValue()) << "stored when another standard is chosen";
    EXPECT_TRUE(Messages.Shown.empty());
}

// Text that is no number once raised "Please enter a valid number", naming
// no row, at the keystroke, and kept the last good part of it ("1" of "1..").
// It is told once, with the row and its range, when the edit ends on it,
// and the used value goes back to what it was.
TEST_F(CriteriaMaint, InvalidTextIsRefusedOnceNamingTheRowAndTheValueGoesBack) {
    TCriteriaMaintForm form(nullptr);
    form.show();
    form.ChooseStandard(StandardIndex(form, "NCMA3"));
    form.ChooseAnalysisType(1);
    TCriteria* c = Row(form, cgEmpirical, 0);
    ASSERT_NE(c, nullptr);
    const double start = c->UsedValue();
    const int last = form.Grid(cgEmpirical)->columnCount() - 1;
    const QString shown = form.Grid(cgEmpirical)->item(0, last)->text();
    QLineEdit* editor = OpenEditor(form, cgEmpirical, 0);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "1..");
    EXPECT_TRUE(Messages.Shown.empty()) << "not while typing";
    QAbstractItemDelegate* delegate = form.Grid(cgEmpirical)->itemDelegateForColumn(last);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "\"1..\" is not a number. Please enter a value 0 or above for " + c->Term() +
                                          " (" + c->Description() + ")");
    EXPECT_EQ(c->UsedValue(), start);
    EXPECT_EQ(form.Grid(cgEmpirical)->item(0, last)->text(), shown);
}

// Guards Escape leaving the last keystroke's value in memory (0.5 while the
// cell showed 1.00), which Close then stored and every new wall copied.
TEST_F(CriteriaMaint, EscapePutsBackTheValueTheEditStartedFromAndCloseStoresThat) {
    auto form = std::make_unique<TCriteriaMaintForm>(nullptr);
    form->show();
    form->ChooseStandard(StandardIndex(*form, "NCMA3"));
    form->ChooseAnalysisType(1);
    TCriteria* c = Row(*form, cgEmpirical, 0);
    ASSERT_NE(c, nullptr);
    const double start = c->UsedValue();
    const int last = form->Grid(cgEmpirical)->columnCount() - 1;
    const QString shown = form->Grid(cgEmpirical)->item(0, last)->text();
    QLineEdit* editor = OpenEditor(*form, cgEmpirical, 0);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "0.5");
    ASSERT_NE(c->UsedValue(), start) << "each keystroke reaches the criterion";
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->Grid(cgEmpirical)->findChild<QLineEdit*>("UsedEditor"), nullptr) << "the editor closed";
    EXPECT_EQ(c->UsedValue(), start);
    EXPECT_EQ(form->Grid(cgEmpirical)->item(0, last)->text(), shown);
    // The same term under the other analysis types went back too.
    for (const auto& other : form->Standard()->Criterias())
        if (other->CriteriaType() == ctEmpirical && other->Term() == c->Term()) {
            EXPECT_EQ(other->UsedValue(), start);
        }
    const std::string term = c->Term();
    const int type = c->AnalysisType();
    form->accept();
    EXPECT_EQ(Stored("NCMA3", term, type), start);
    EXPECT_TRUE(Messages.Shown.empty());
}

// Guards a coverage ratio of 0 or above 1, or a factor of safety's minimum
// below 1, taken into the standard, from which every new wall copies it. A
// number on the way to one in range ("0" of "0.8") is not refused; the text
// the edit ends on is, with the range, and the used value goes back to what
// it was when the edit began.
TEST_F(CriteriaMaint, AValueOutOfItsRangeIsRefusedWhenTheEditEndsAndTheValueGoesBack) {
    struct TCase {
        const char* Code;
        TCriteriaGrid Grid;
        const char* Term;
        double Used;
        std::vector<const char*> Refused;
        const char* Taken;
        const char* Words;
    };
    const TCase cases[] = {
        {"AASHTO",
         cgInputs,
         "RC",
         0.9,
         {"1.2", "0", "5"},
         "0.8",
         "Please enter a value above 0 and at most 1 for RC (Reinforced coverage ratio)"},
        // A factor of safety below 1 printed failing checks as passes.
        {"NCMA3", cgFactors, "FSsl", 1.5, {"0.99"}, "1", "Please enter a value 1 or above for FSsl (Base Sliding)"},
        {"NCMA3",
         cgFactors,
         "FSics",
         1.5,
         {"0.99"},
         "1",
         "Please enter a value 1 or above for FSics (Internal Compound Stabilty)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Term);
        TCriteriaMaintForm form(nullptr);
        form.show();
        form.ChooseStandard(StandardIndex(form, c.Code));
        TCriteria* criterion = nullptr;
        int row = -1;
        for (int t = 0; t < form.ATypeListBox()->count() && !criterion; ++t) {
            form.ChooseAnalysisType(t);
            for (int r = 0; r < form.Grid(c.Grid)->rowCount(); ++r)
                if (TCriteria* found = Row(form, c.Grid, r); found && found->Term() == c.Term) {
                    criterion = found;
                    row = r;
                }
        }
        ASSERT_NE(criterion, nullptr);
        criterion->SetUsedValue(c.Used);
        const int last = form.Grid(c.Grid)->columnCount() - 1;
        QAbstractItemDelegate* delegate = form.Grid(c.Grid)->itemDelegateForColumn(last);
        const auto type = [&](const char* typed) {
            QLineEdit* editor = OpenEditor(form, c.Grid, row);
            EXPECT_NE(editor, nullptr);
            if (!editor) return;
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            EXPECT_TRUE(Messages.Shown.empty()) << "not while typing";
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor);
            // The closed editor goes, so that the next one is found.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // The used value goes back, shown at the criterion's decimals.
        const QString shown = QString::number(c.Used, 'f', criterion->Decimals());
        for (const char* typed : c.Refused) {
            SCOPED_TRACE(typed);
            Messages.Shown.clear();
            type(typed);
            ASSERT_EQ(Messages.Shown.size(), 1u);
            EXPECT_EQ(Messages.Shown[0].Text, c.Words);
            EXPECT_EQ(criterion->UsedValue(), c.Used);
            EXPECT_EQ(form.Grid(c.Grid)->item(row, last)->text(), shown);
        }
        Messages.Shown.clear();
        type(c.Taken);
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_EQ(criterion->UsedValue(), std::stod(c.Taken));
    }
}

TEST_F(CriteriaMaint, RestoreDefaultsStoresTheDefaultsAndClosingStoresTheStandard) {
    auto form = std::make_unique<TCriteriaMaintForm>(nullptr);
    form->ChooseStandard(StandardIndex(*form, "NCMA3"));
    form->ChooseAnalysisType(1);
    TCriteria* c = Row(*form, cgEmpirical, 0);
    ASSERT_NE(c, nullptr);
    c->SetUsedValue(c->DefaultValue() + 7);
    form->RestoreDefaultsClick();
    EXPECT_EQ(c->UsedValue(), c->DefaultValue());
    EXPECT_EQ(Stored("NCMA3", c->Term(), c->AnalysisType()), c->DefaultValue());

    c->SetUsedValue(c->DefaultValue() + 3);
    form->accept();
    EXPECT_EQ(Stored("NCMA3", c->Term(), c->AnalysisType()), c->DefaultValue() + 3);
}

} // namespace criteria_maint_form_test
} // namespace kelto::test
