#include "common/AppState.h"

std::unique_ptr<db::Database> OpenCollegeDatabase(const QString& path, const QString& password) {
    std::unique_ptr<db::Database> cn;
    try {
        cn = db::Database::open(path, password.toUtf8());
    } catch (const db::Error& e) {
        if (!e.logIndexFailed()) throw;
        // The log's index cannot be made (a full disk): for this run the connection keeps the
        // file to itself and the index in memory. Reads work; a write fails as the disk is full.
        // The empty log files the failed open left stay where they are.
        cn = db::Database::open(path, password.toUtf8(), false, db::Database::Locking::Exclusive);
    }
    cn->useWriteAheadLog();
    return cn;
}

void CloseDatabase(AppState& app) {
    app.gRs.close();
    app.gRsStudent.close();
    app.gCn.reset();
}
