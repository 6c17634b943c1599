#pragma once
// The key-list status of a student who has left: "Left on" directly followed by the day as
// "dd-MMM-yy" in English, whatever the locale ("Left on15-Aug-16"), one text for the whole
// system. The confirmed transfer certificate writes it.

#include <QDate>
#include <QString>

QString LeftOnStatus(const QDate& day);

// Whether a status marks a student who has left.
bool HasLeft(const QString& status);
