/*
 * A read-only, unsorted, single-selection tree used as a flat list of results. The constructor
 * fixes the column captions, widths in average character widths and the right-aligned columns.
 * AddHeading, AddRow and AddNote append top-level rows. AddRow applies the right alignment to each
 * row and may add a drawn pass or fail icon. WidenToContents is meant to run after the rows are
 * added.
 */
#include "ui/widgets/result_list.h"

#include <algorithm>

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace kelto::ui {

TResultList::TResultList(QWidget* parent, const QString& objectName,
                         const std::vector<std::pair<QString, int>>& columns, const std::vector<int>& right)
    : QTreeWidget(parent), FRight(right) {
    setObjectName(objectName);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(true);
    QStringList labels;
    for (const auto& c : columns) labels << c.first;
    setHeaderLabels(labels);
    const int ch = fontMetrics().averageCharWidth();
    // Widths are given in characters. For example, 10 at an average width of 7 px gives 70 px; a
    // width of 0 or less keeps the default.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[static_cast<std::size_t>(i)].second > 0)
            setColumnWidth(i, columns[static_cast<std::size_t>(i)].second * ch);
    // Only the header is aligned here; AddRow aligns each row's cells in the same columns.
    for (int i : right) headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
}

void TResultList::WidenToContents() {
    // A column the header sizes itself is left to it.
    for (int i = 0; i + 1 < columnCount(); ++i)
        if (header()->sectionResizeMode(i) == QHeaderView::Interactive)
            setColumnWidth(i, std::max({columnWidth(i), sizeHintForColumn(i), header()->sectionSizeHint(i)}));
}

QTreeWidgetItem* TResultList::AddHeading(const std::string& caption) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(caption));
    QFont f = font();
    f.setBold(true);
    const QBrush face = palette().button();
    // Every column gets the bold font and the button-coloured background, so the heading reads as
    // one band.
    for (int i = 0; i < columnCount(); ++i) {
        item->setFont(i, f);
        item->setBackground(i, face);
    }
    // Enabled only: a heading cannot be selected.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTreeWidgetItem* TResultList::AddRow(const std::vector<std::string>& texts, int pass) {
    auto* item = new QTreeWidgetItem(this);
    // Texts beyond the column count are dropped; missing texts leave their cells empty.
    for (int i = 0; i < static_cast<int>(texts.size()) && i < columnCount(); ++i)
        item->setText(i, QString::fromStdString(texts[static_cast<std::size_t>(i)]));
    for (int i : FRight) item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    // A negative pass gives no icon, 0 gives the fail icon and any other value gives the pass
    // icon.
    if (pass >= 0) item->setIcon(0, StateIcon(pass != 0));
    return item;
}

namespace {

// text broken between words into lines no wider than width; a word wider
// than that stands on its own line.
QStringList WrappedLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    // SkipEmptyParts treats runs of spaces as one break; empty or all-space text gives no lines.
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // The first word of a line is always taken, even when it alone is wider than width.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines.push_back(line);
    return lines;
}

} // namespace

void TResultList::AddNote(const std::string& text) {
    const QFontMetrics metrics = fontMetrics();
    // Wrap width is the larger of the viewport and 30 average characters, less two characters. For
    // example, viewport 400 and char 7 give max(400, 210) − 14 = 386.
    const int width = std::max(viewport()->width(), metrics.averageCharWidth() * 30) - metrics.averageCharWidth() * 2;
    const QString whole = QString::fromStdString(text);
    for (const QString& line : WrappedLines(whole, metrics, width)) {
        QTreeWidgetItem* row = AddRow({line.toStdString()});
        // Each wrapped line is its own row spanning all columns, and each carries the whole note
        // as its tip.
        row->setFirstColumnSpanned(true);
        row->setToolTip(0, whole);
    }
}

QIcon TResultList::StateIcon(bool pass) {
    // A 16×16 transparent pixmap with a 14 px green or red disc, over which a white tick or cross
    // is drawn.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pass ? QColor(0, 150, 60) : QColor(200, 30, 30));
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    if (pass) {
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 5);
    } else {
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
    }
    p.end();
    return QIcon(pm);
}

} // namespace kelto::ui
