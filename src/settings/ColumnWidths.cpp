/*
 * Each column of a tree or table view is widened to the larger of its content hint and its header
 * hint. Columns are never narrowed, and hidden columns are skipped.
 */
#include "settings/ColumnWidths.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

void WidenColumnsToContents(QAbstractItemView* view) {
    auto* tree = qobject_cast<QTreeView*>(view);
    auto* table = qobject_cast<QTableView*>(view);
    QHeaderView* header = tree ? tree->header() : table ? table->horizontalHeader() : nullptr;
    // Views that are neither a tree nor a table, and views without a model, are left unchanged.
    if (!header || !view->model()) return;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int needed = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (needed > header->sectionSize(c)) header->resizeSection(c, needed);
    }
}
