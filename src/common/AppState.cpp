#include "common/AppState.h"

std::unique_ptr<db::Database> OpenCollegeDatabase(const QString& path, const QString& password) {
    auto cn = db::Database::open(path, password.toUtf8());
    cn->useWriteAheadLog();
    return cn;
}

void CloseDatabase(AppState& app) {
    app.gRs.close();
    app.gRsStudent.close();
    app.gCn.reset();
}
