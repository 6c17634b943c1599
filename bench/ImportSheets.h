#pragma once
// The workbooks that the import benchmarks read, written as the office fills them: the
// admission-register sheet of the admission import and the transfer-certificate sheet of the TC
// import.

#include <QString>

#include <functional>

namespace benchdb {

// An admission-register sheet of rows students admitted in year, serials 1 to rows from row 4 in
// the register's 28 columns (heading row 1), at path.
void WriteAdmissionSheet(const QString& path, int year, int rows);

// A transfer-certificate sheet ("Sheet1") of rows certificates from row 3, the k-th (from 0)
// for the student of admission number admissionNumber(k), its certificate number "<k+1>/<year>".
void WriteTCSheet(const QString& path, int rows, const QString& year, const std::function<QString(int)>& admissionNumber);

}  // namespace benchdb
