#pragma once
// A step of work on the one connection that lets events run on its way: an import between its
// rows, texts being queued for the modem, the modem's message in flight. While any step is in
// progress the main window does not close the database under it: a close waits until every step
// has returned to the event loop and then goes on as always.
//
//   void frmXLImport::cmdImport_Click() {
//       const DatabaseStep step(app_);
//       ... rows, progress, processEvents, the statuses ...
//   }

#include "common/AppState.h"

class DatabaseStep {
public:
    explicit DatabaseStep(AppState& app) : app_(app) { ++app_.gDatabaseSteps; }
    ~DatabaseStep() { --app_.gDatabaseSteps; }
    DatabaseStep(const DatabaseStep&) = delete;
    DatabaseStep& operator=(const DatabaseStep&) = delete;

    static bool inProgress(const AppState& app) { return app.gDatabaseSteps > 0; }

private:
    AppState& app_;
};
