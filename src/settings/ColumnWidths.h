#pragma once
// Columns of lists and grids as wide as their heading and longest entry: a column keeps the width
// the window gave it and grows where its texts need more.

class QAbstractItemView;

void WidenColumnsToContents(QAbstractItemView* view);
