#pragma once
// Lays a report's selected records out into pages: report, page and group headers and footers,
// detail sections (with conditions and in columns), summaries and the host's format handler.

#include "platform/report/Report.h"
#include "platform/report/WrappedText.h"

namespace report {

class Layouter {
public:
    Layouter(const Report& report, const RecordTable& records);
    PageModel run();

private:
    struct Accumulator {
        int section = 0;
        int object = 0;
        int column = -1;
        double sum = 0;
        qint64 count = 0;
    };

    void startPage();
    void finishPage();
    void newPage(SectionFormat& inst);
    void closeRow();
    // Lays out one instance of section s for the record at index row (-1: none).
    void place(int s, int row);
    void placeGroup(SectionKind kind, int group, int row);
    SectionFormat makeInstance(int s, int row);
    // Per object of an instance: how far growing objects above it push it down, and its height.
    struct Growth {
        QVector<double> shift;
        QVector<double> height;
        double sectionHeight = 0;
    };
    Growth growth(const SectionFormat& inst) const;
    // Vertical lines reaching from above a growing object's bottom stretch with it; extra is the
    // growth of each object.
    void stretchVerticalLines(const SectionFormat& inst, const QVector<double>& extra, Growth& g) const;
    double measure(const SectionFormat& inst) const;
    void emitInstance(const SectionFormat& inst, double x, double y);
    bool conditionHolds(int s, int row) const;
    QString keyOf(int group, int row) const;
    QFont fontFor(const ObjectSpec& o, const QString& text) const;

    const Report& report_;
    const Template& t_;
    const RecordTable& records_;
    PageModel model_;
    QVector<int> groupColumns_;
    QVector<QVector<int>> objectColumns_;  // per section and object: the data column or -1
    QVector<Formula> conditions_;          // per section, bound
    QVector<Accumulator> accumulators_;
    QVector<QPair<int, int>> totalPageItems_;  // page, item index
    int positionColumn_ = -1;                  // "rpt_pos": a record's position among the keys

    double pageW_ = 0, pageH_ = 0, left_ = 0, top_ = 0, contentW_ = 0, bottomLimit_ = 0;
    double y_ = 0;
    bool bodyOnPage_ = false;
    bool breakPending_ = false;
    int currentRow_ = -1;
    int lastRow_ = -1;
    // The open band of a detail section in columns.
    int rowSection_ = -1;
    int rowColumn_ = 0;
    double rowTop_ = 0, rowHeight_ = 0;
    int recordNumber_ = 0;
    int itemsPerPage_ = 64;  // grows to the fullest page so far
    mutable TextMeasure texts_;  // the growing texts' heights
};

}  // namespace report
