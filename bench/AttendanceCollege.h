#pragma once
// The generated college that the attendance benchmarks share: 2,000 students of the key list of
// 2016-17 in 13 classes of about 150 (three courses), and a year of daily attendance: 220 school
// days of 8 periods for every class, each lesson with a row per student (about 3.5 million attdet
// rows), one absentee in twenty. Made once into a cached database file and reused by later runs.

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace db {
class Database;
}

namespace benchcollege {

inline constexpr int kStudents = 2000;
inline constexpr int kClasses = 13;
inline constexpr int kSchoolDays = 220;
inline constexpr int kPeriods = 8;
inline constexpr const char* kYear = "2016-17";

struct ClassOf {
    int course;
    QString cls;
};
// The i-th class (0 <= i < kClasses): its course and class code.
ClassOf GeneratedClass(int i);
// The subject code taught in the period of the day (the day's index from 0).
QString SubjectOfPeriod(int classIndex, int day, int period);
// The day of the given index: the school days from 1 June 2016, Sundays left out.
QDate SchoolDay(int day);

// The cached file's path (the environment's TARNEVA_BENCH_CACHE, else "cache" beside the
// benchmark program), made when it is missing or was made by an older generator. The file is
// a database under the template's key, brought up to date by the schema upgrade.
QString AttendanceCollegePath();

// A working copy of the cached college in a temporary folder, opened and brought up to date by
// the schema upgrade and kept under a write-ahead log as the program keeps its database, so that
// a benchmark's writes leave the cache as generated. Prints the number of attdet rows and the
// aims given.
struct AttendanceCollegeCopy {
    explicit AttendanceCollegeCopy(const char* aims);
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
};

}  // namespace benchcollege
