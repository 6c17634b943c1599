#pragma once
// Laid-out pages checked for the room of multi-line addresses: each address object (the
// college's "Address" or header column "T2", "HT2" or "H2", a student's "pAdd") is at least as tall as its
// lines, and no two texts of a page overlap.

#include "TextRoom.h"

#include "platform/report/PageModel.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace address_room {

inline const QString kCollegeAddress = QStringLiteral("Station Road\r\nNear Bus Stand\r\nChikkaballapura");
inline const QString kStudentAddress = QStringLiteral("House 12, Temple Street\r\nGandhi Nagar\r\nSidlaghatta");
inline const QStringList kAddressObjects = {QStringLiteral("Address"), QStringLiteral("pAdd"), QStringLiteral("T2"),
                                             QStringLiteral("HT2"), QStringLiteral("H2"), QStringLiteral("aT2")};

// The address objects of several lines the pages print.
inline int multiLineAddresses(const report::PageModel& pages) {
    int n = 0;
    for (const report::Page& p : pages.pages)
        for (const report::PageItem& i : p.items) n += kAddressObjects.contains(i.object) && i.text.contains(u'\n');
    return n;
}

// What is wrong with the pages: overlapping texts and addresses lower than their lines.
inline QStringList faults(const report::PageModel& pages) {
    QStringList found;
    for (int p = 0; p < pages.pages.size(); ++p)
        for (const report::PageItem& item : pages.pages[p].items) {
            if (item.kind != report::PageItem::Kind::Text || !kAddressObjects.contains(item.object)) continue;
            const double needed = text_room::linesSize(item, 300).height();
            if (item.rect.height() + 0.05 < needed)
                found << QStringLiteral("page %1 %2: %3 mm of lines in %4 mm").arg(p + 1).arg(item.object).arg(needed).arg(item.rect.height());
        }
    return found + text_room::overlaps(pages);
}

// Expects the pages to print an address of several lines and to give every address its room.
inline void expectRoomForAddresses(const report::PageModel& pages) {
    EXPECT_GT(multiLineAddresses(pages), 0) << "no address of several lines printed";
    const QStringList found = faults(pages);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace address_room
