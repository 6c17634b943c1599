#pragma once
// The main window's shared file dialog (comDlg): other windows choose files through it, with
// filters written as "Description|*.ext|Other|*.a;*.b". It goes through the prompt layer, so
// tests answer it with a scripted name.

#include <QString>

class QWidget;

// "MS Excel Workbook|*.XLS" -> "MS Excel Workbook (*.XLS)"; pairs become ";;"-separated
// entries and ";" between patterns becomes a blank. A filter without "|" stays as it is.
QString QtFileFilter(const QString& pairs);

class CommonDialog {
public:
    explicit CommonDialog(QWidget* owner) : owner_(owner) {}

    // The chosen file, or the empty text when cancelled.
    QString ShowOpen(const QString& title, const QString& filter, const QString& folder = QString()) const;
    QString ShowSave(const QString& title, const QString& filter, const QString& suggested = QString()) const;

private:
    QWidget* owner_;
};
