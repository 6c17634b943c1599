/*
 * The accessors hand out the academic-year, info and institution labels the constructor makes, so
 * callers fill them after construction.
 */
#pragma once
// The splash window shown while start-up runs.

#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    QLabel* lblAccYear() const { return lblAccYear_; }
    QLabel* lblInfo() const { return lblInfo_; }
    QLabel* lblInstitution() const { return lblInstitution_; }

private:
    QLabel* lblAccYear_;
    QLabel* lblInfo_;
    QLabel* lblInstitution_;
};
