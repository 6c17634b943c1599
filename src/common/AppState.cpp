#include "common/AppState.h"

void CloseDatabase(AppState& app) {
    app.gRs.close();
    app.gRsStudent.close();
    app.gCn.reset();
}
