/*
 * Converts the program's pipe-separated file filters into Qt's filter syntax and asks for files
 * through the shared prompt layer on behalf of the owning window.
 */
#include "common/CommonDialog.h"

#include "platform/ui/Prompts.h"

#include <QStringList>

QString QtFileFilter(const QString& pairs) {
    if (!pairs.contains(u'|')) return pairs;
    const QStringList parts = pairs.split(u'|');
    QStringList entries;
    // Steps over description/pattern pairs, so a trailing description without patterns is dropped:
    // "A|*.a|B" gives only "A (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        entries << parts[i].trimmed() + QStringLiteral(" (") + patterns.simplified() + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

QString CommonDialog::ShowOpen(const QString& title, const QString& filter, const QString& folder) const {
    return ui::prompter().openFileName(title, folder, QtFileFilter(filter), owner_);
}

QString CommonDialog::ShowSave(const QString& title, const QString& filter, const QString& suggested) const {
    return ui::prompter().saveFileName(title, suggested, QtFileFilter(filter), owner_);
}
