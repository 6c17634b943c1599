#pragma once
// The choices of the certificates window for students of the first-year science class 1-A of
// 2012-13.

#include "records/Certificates.h"

namespace certificate_test {

inline records::CertificateChoice FirstYearScienceChoice(QVector<qint32> students, bool kannada) {
    records::CertificateChoice c;
    c.course = QStringLiteral("Science");
    c.academicYear = QStringLiteral("2012-13");
    c.cls = QStringLiteral("1-A");
    c.kannada = kannada;
    c.students = std::move(students);
    return c;
}

}  // namespace certificate_test
