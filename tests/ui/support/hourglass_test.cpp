// The wait cursor is put back on every way out of its scope.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

#include <stdexcept>

#include "ui/support/hourglass.h"

namespace kelto::test {
namespace hourglass_test {

using kelto::ui::THourglass;

TEST(Hourglass, ShowsTheWaitCursorForItsScopeAlsoWhenLeftByAnException) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const THourglass outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        try {
            const THourglass inner;
            throw std::runtime_error("load failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the outer one still holds";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace hourglass_test
} // namespace kelto::test
