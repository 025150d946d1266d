/*
 * Sizes a table's columns to their contents and shares the viewport's spare width among the chosen
 * columns. Refit measures each column's content width into content_ and then calls Apply. The
 * event filter on the viewport calls Apply again on every resize. Apply does nothing until Refit
 * has filled content_ for the current column count.
 */
#include "app/dialogs/column_stretch.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <utility>

ColumnStretch::ColumnStretch(QTableView* table, std::vector<int> stretching)
    : QObject(table), table_(table), stretching_(std::move(stretching)) {
    QHeaderView* header = table_->horizontalHeader();
    header->setStretchLastSection(false);
    // Interactive, so that the widths set by resizeSection in Apply stand.
    header->setSectionResizeMode(QHeaderView::Interactive);
    viewport_ = table_->viewport();
    // The viewport is watched rather than the table, since the viewport's width is the room the
    // columns share.
    viewport_->installEventFilter(this);
}

void ColumnStretch::Refit() {
    table_->resizeColumnsToContents();
    const QHeaderView* header = table_->horizontalHeader();
    // One entry per column, hidden ones included, so that indices match the header's sections.
    content_.assign(static_cast<std::size_t>(header->count()), 0);
    for (int c = 0; c < header->count(); ++c)
        content_[static_cast<std::size_t>(c)] = header->sectionSize(c);
    Apply();
}

bool ColumnStretch::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport's own resizes: other events also come while the table is taken down.
    if (event->type() == QEvent::Resize && watched == viewport_) Apply();
    return QObject::eventFilter(watched, event);
}

void ColumnStretch::Apply() {
    QHeaderView* header = table_->horizontalHeader();
    // Before the first Refit, or after the column count changed, the widths don't match the
    // columns, and nothing is resized until Refit runs again.
    if (static_cast<int>(content_.size()) != header->count()) return;
    const auto shown = [header](int c) { return !header->isSectionHidden(c); };
    int contents = 0, stretchable = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (!shown(c)) continue;
        const int width = content_[static_cast<std::size_t>(c)];
        contents += width;
        if (std::find(stretching_.begin(), stretching_.end(), c) != stretching_.end())
            stretchable += width;
    }
    // A viewport narrower than the contents gives no extra, so every column keeps its content
    // width.
    const int extra = std::max(0, table_->viewport()->width() - contents);
    // Each stretching column takes its share of the extra room; the last one what the rounding
    // left, so that the columns end exactly at the window's edge.
    int left = extra;
    int lastStretching = -1;
    for (int c = 0; c < header->count(); ++c) {
        if (!shown(c)) continue;
        int width = content_[static_cast<std::size_t>(c)];
        if (stretchable > 0 &&
            std::find(stretching_.begin(), stretching_.end(), c) != stretching_.end()) {
            // Proportional share, computed in long long so that extra × width cannot overflow int.
            // Example: extra 10 with stretching widths 1 and 2 (stretchable 3) gives shares 3 and
            // 6, leaving 1.
            const int share = static_cast<int>(static_cast<long long>(extra) * width / stretchable);
            width += share;
            left -= share;
            lastStretching = c;
        }
        header->resizeSection(c, width);
    }
    // The rounding remainder (1 in that example) goes to the last shown stretching column.
    if (lastStretching >= 0 && left > 0)
        header->resizeSection(lastStretching, header->sectionSize(lastStretching) + left);
}
