#pragma once
// A stand-in for the admission window that counts the main window's calls telling it that
// gRsStudent holds a new set.

#include <QWidget>

class StudentsWindowStandIn : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE void studentsChanged() { ++changes; }
    int changes = 0;
};
