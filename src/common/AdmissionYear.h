#pragma once
// The students admitted in a year, found through the index of admission dates: the narrowing
// to stand beside a query's own "Year(AdmitDate)=?" (platform/db/YearRange.h).

#include "platform/db/YearRange.h"

// alias: the name the query gives Students, when it gives one.
inline db::Narrowing AdmittedIn(const QVariant& year, const QString& alias = QString()) {
    return db::YearRange(QStringLiteral("Students"), QStringLiteral("AdmitDate"), year, alias);
}
