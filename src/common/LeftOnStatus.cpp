/*
 * Builds and recognizes the status text of a student who has left; the prefix has no trailing
 * space.
 */
#include "common/LeftOnStatus.h"

#include "platform/runtime/VbRuntime.h"

QString LeftOnStatus(const QDate& day) { return QStringLiteral("Left on") + vb::FormatDate(day, u"dd-MMM-yy"); }

bool HasLeft(const QString& status) { return status.startsWith(QLatin1String("Left on")); }
