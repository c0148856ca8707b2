// The multi-line plain-text field: Ctrl+V takes only the clipboard's text,
// and only when it holds some.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <functional>

#include "tests/ui/support/ui_fixture.h"
#include "ui/widgets/plain_text_field.h"

namespace kelto::test {
namespace plain_text_field_test {

class PlainTextField : public TUiTest {};

// A paste into a notes field with an emptied clipboard once ended the
// program, and the note being typed with it: the platform's own insertion
// fails on clipboard data that holds no format at all.
TEST_F(PlainTextField, PastesOnlyTheClipboardsTextAndOnlyWhenThereIsSome) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    struct TCase {
        const char* Name;
        std::function<void()> Fill;
        const char* Expected;
    };
    const TCase cases[] = {
        {"emptied clipboard", [clipboard] { clipboard->clear(); }, "Wall note"},
        {"clipboard data without a format", [clipboard] { clipboard->setMimeData(new QMimeData); }, "Wall note"},
        {"an image only",
         [clipboard] {
             auto* data = new QMimeData;
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             data->setImageData(image);
             clipboard->setMimeData(data);
         },
         "Wall note"},
        {"empty text", [clipboard] { clipboard->setText(QString()); }, "Wall note"},
        {"rich text with its plain text",
         [clipboard] {
             auto* data = new QMimeData;
             data->setHtml("<b>bold</b> 2");
             data->setText(" 2");
             clipboard->setMimeData(data);
         },
         "Wall note 2"},
        {"text", [clipboard] { clipboard->setText(" 2"); }, "Wall note 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ui::TPlainTextField field;
        QTest::keyClicks(&field, "Wall note");
        c.Fill();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field.toPlainText().toStdString(), c.Expected);

        // A single-line field meets the same clipboard unharmed.
        QLineEdit line;
        QTest::keyClicks(&line, "Wall note");
        c.Fill();
        QTest::keyClick(&line, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(line.text().toStdString(), c.Expected);
    }
    clipboard->clear();
}

} // namespace plain_text_field_test
} // namespace kelto::test
