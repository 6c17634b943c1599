#pragma once
// The statements a piece of work runs that read a whole table of the register (the students, the
// class lists, the certificates, the fee receipts and their heads) instead of finding their rows through an index: what would make
// an office action slower with every year the college keeps.

#include "platform/db/Database.h"

#include <QStringList>

#include <functional>

namespace testing_support {

// Runs the work and gives "statement => plan step" for every step of a statement it ran on db
// that scans Students, KeyList, regTC, feereciept or feecollection, whole or through a whole index. The plans are the
// database's own (EXPLAIN QUERY PLAN), so they do not depend on how many rows the test holds.
QStringList WholeTableReads(db::Database& db, const std::function<void()>& work);

}  // namespace testing_support
