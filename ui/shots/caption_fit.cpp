/*
 * Estimates, for each kind of captioned widget in a window, the pixels its shown text needs and
 * the pixels it has, and records a TCutCaption whenever the need is larger. CutCaptions gathers
 * the window and its descendants, skips hidden ones, tooltipped ones and those in another window,
 * and dispatches on the widget's class to one check each. The checks share helpers that strip
 * mnemonics, measure the widest line or word, and name a widget together with its window's title.
 * Every check appends to the same vector, so results follow the window first, then the order
 * findChildren returns.
 */
#include "ui/shots/caption_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QTreeView>
#include <QAbstractItemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace kelto::ui {

namespace {

// The text as drawn: a single "&" marks a mnemonic, "&&" is one ampersand.
QString Shown(QString text) {
    // A marker character stands in for each escaped pair so that removing single ampersands leaves
    // it; "Save && &Quit" becomes "Save \x1 &Quit", then "Save \x1 Quit", then "Save & Quit".
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), "&");
    return text;
}

int LongestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    // A multi-line caption needs its widest line; an empty text splits into one empty line and
    // yields 0.
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

int LongestWord(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    // Wrapped text may break at any whitespace, so only the widest word must fit; runs of spaces
    // yield no empty words.
    for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

std::string Name(const QWidget* w) {
    // Falls back to the class name when the widget has no object name, and to the window's object
    // name when the window has no title.
    std::string name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
    const QWidget* window = w->window();
    const QString title = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    return title.toStdString() + " / " + name;
}

void CheckLabel(QLabel* label, std::vector<TCutCaption>& out) {
    const QString text = label->text();
    // A label showing a pixmap has no drawn text to cut.
    if (text.isEmpty() || !label->pixmap().isNull()) return;
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QString plain = text;
    // Rich text is measured by its plain rendering, so tags and markup do not count toward the
    // width.
    if (rich) {
        QTextDocument doc;
        doc.setHtml(text);
        plain = doc.toPlainText();
    }
    // Only a label with a buddy takes "&" as a mnemonic.
    if (label->buddy()) plain = Shown(plain);
    const QFontMetrics fm(label->font());
    // The label's margin is taken off both sides of the contents rect.
    const int available = label->contentsRect().width() - 2 * label->margin();
    const int needed = label->wordWrap() ? LongestWord(fm, plain) : LongestLine(fm, plain);
    if (needed > available) out.push_back({Name(label), plain.toStdString(), needed, available});
    // A wrapped label can also be too short: heightForWidth at its current width gives the height
    // its text needs, recorded as a separate "(height)" entry.
    if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
        out.push_back(
            {Name(label) + " (height)", plain.toStdString(), label->heightForWidth(label->width()), label->height()});
}

void CheckButton(QAbstractButton* button, std::vector<TCutCaption>& out) {
    const QString text = Shown(button->text());
    if (text.isEmpty()) return;
    int needed = 0;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        const QStyle* style = push->style();
        // A push button needs its widest line plus the style's button margin and two frame widths;
        // an icon adds its width and a 4 px gap, a menu adds its indicator.
        needed = LongestLine(push->fontMetrics(), text) + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) +
                 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
        if (!push->icon().isNull()) needed += push->iconSize().width() + 4;
        if (push->menu()) needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, push);
    } else {
        // Other button kinds take their size hint as the width they need.
        needed = button->sizeHint().width();
    }
    if (needed > button->width()) out.push_back({Name(button), text.toStdString(), needed, button->width()});
}

void CheckGroupBox(QGroupBox* box, std::vector<TCutCaption>& out) {
    const QString text = Shown(box->title());
    if (text.isEmpty()) return;
    // The title needs its text width plus 16 px, and 24 px more when the box is checkable.
    const int needed = box->fontMetrics().horizontalAdvance(text) + (box->isCheckable() ? 24 : 0) + 16;
    if (needed > box->width()) out.push_back({Name(box), text.toStdString(), needed, box->width()});
}

void CheckHeader(QHeaderView* header, std::vector<TCutCaption>& out) {
    const QAbstractItemModel* model = header->model();
    // Only horizontal headers with a model are checked; a vertical header or one without a model
    // yields nothing.
    if (!model || header->orientation() != Qt::Horizontal) return;
    const QFontMetrics fm(header->font());
    // A header two lines high wraps its captions between words.
    const bool wraps = header->height() >= 2 * fm.height();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // A caption with its own tooltip can be read whole, so it is skipped just as a tooltipped
        // widget is.
        if (text.isEmpty() || !model->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty()) continue;
        int needed = (wraps ? LongestWord(fm, text) : LongestLine(fm, text)) + margin;
        // Only the column showing the sort indicator gets room for the arrow.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == i)
            needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        const int available = header->sectionSize(i);
        if (needed > available)
            out.push_back({Name(header) + " column " + std::to_string(i), text.toStdString(), needed, available});
    }
}

// A text some code already shortened to fit counts as cut.
bool Elided(const QString& text) { return text.endsWith(QChar(0x2026)) || text.endsWith("..."); }

void CheckItemView(QAbstractItemView* view, std::vector<TCutCaption>& out) {
    const QAbstractItemModel* model = view->model();
    // Headers are item views too, but CheckHeader handles them.
    if (!model || qobject_cast<QHeaderView*>(view)) return;
    const QFontMetrics fm(view->font());
    const QRect port = view->viewport()->rect();
    const auto* tree = qobject_cast<QTreeView*>(view);
    // At most 200 rows are checked; of those, cells off screen are skipped below.
    const int rows = std::min(model->rowCount(), 200);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            if (tree && tree->isColumnHidden(c)) continue;
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || !index.data(Qt::ToolTipRole).toString().isEmpty()) continue;
            const QRect rect = view->visualRect(index);
            // A cell with no rectangle, or one scrolled out of the viewport, is not on screen.
            if (rect.isEmpty() || !port.intersects(rect)) continue;
            // Right of the window's edge counts as cut as well.
            const int available = std::min(rect.right(), port.right()) - rect.left() + 1;
            // The style's text margin on each side of a cell.
            int needed = LongestLine(fm, text) + 6;
            // An icon adds the view's icon width plus 4 px, or 20 px when the view's icon size is
            // not valid.
            if (!index.data(Qt::DecorationRole).isNull())
                needed += view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
            // Raising the need to one more than the room makes an ellipsis-ended text always count
            // as cut; with 120 px available it needs at least 121.
            if (Elided(text)) needed = std::max(needed, available + 1);
            if (needed > available)
                out.push_back({Name(view) + " row " + std::to_string(r) + " column " + std::to_string(c),
                               text.toStdString(), needed, available});
        }
}

void CheckCombo(QComboBox* combo, std::vector<TCutCaption>& out) {
    const QString text = combo->currentText();
    // The tooltip tested here is the current item's; the combo's own tooltip was already tested in
    // CutCaptions.
    if (text.isEmpty() || !combo->itemData(combo->currentIndex(), Qt::ToolTipRole).toString().isEmpty()) return;
    QStyleOptionComboBox opt;
    // The style's edit-field subrect is the room the current text has.
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    const int available =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
    int needed = combo->fontMetrics().horizontalAdvance(text);
    if (Elided(text)) needed = std::max(needed, available + 1);
    if (needed > available) out.push_back({Name(combo), text.toStdString(), needed, available});
}

void CheckLineEdit(QLineEdit* edit, std::vector<TCutCaption>& out) {
    const QString text = edit->text();
    // Password and other non-normal echo modes do not show the text itself, so they are skipped.
    if (text.isEmpty() || edit->echoMode() != QLineEdit::Normal) return;
    const QMargins m = edit->textMargins();
    // The frame and the edit's own side margins, as QLineEdit lays out its text.
    const int available = edit->contentsRect().width() - m.left() - m.right() - 2 * 2 -
                          (edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0);
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    if (needed > available) out.push_back({Name(edit), text.toStdString(), needed, available});
}

} // namespace

std::vector<TCutCaption> CutCaptions(QWidget* root) {
    std::vector<TCutCaption> out;
    // A null root gives an empty list.
    if (!root) return out;
    QWidget* window = root->window();
    std::vector<QWidget*> widgets{window};
    for (QWidget* w : window->findChildren<QWidget*>()) widgets.push_back(w);
    for (QWidget* w : widgets) {
        // isVisibleTo judges visibility relative to the window, so a widget hidden by any ancestor
        // is left out; a widget's own tooltip exempts it.
        if (!w->isVisibleTo(window) || !w->toolTip().isEmpty()) continue;
        // Widgets inside a closed menu or a hidden page are not on screen.
        if (w->window() != window) continue;
        // The first matching class wins, so each widget gets exactly one check; QHeaderView must
        // come before QAbstractItemView, which it also is.
        if (auto* label = qobject_cast<QLabel*>(w))
            CheckLabel(label, out);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            CheckButton(button, out);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            CheckGroupBox(box, out);
        else if (auto* header = qobject_cast<QHeaderView*>(w))
            CheckHeader(header, out);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            CheckItemView(view, out);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            CheckCombo(combo, out);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            CheckLineEdit(edit, out);
    }
    return out;
}

std::string Describe(const TCutCaption& cut) {
    // For instance: OkButton's window titled Main, text "Cancel", needing 80 px with 64 available,
    // reads Main / OkButton: "Cancel" needs 80 px, has 64.
    return cut.Widget + ": \"" + cut.Text + "\" needs " + std::to_string(cut.Needed) + " px, has " +
           std::to_string(cut.Available);
}

} // namespace kelto::ui
