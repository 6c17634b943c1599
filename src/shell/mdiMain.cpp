#include "shell/mdiMain.h"

#include "shell/AppState.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QStatusBar>

mdiMain::mdiMain(AppState& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setObjectName(QStringLiteral("mdiMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area_);
    statusBar()->setObjectName(QStringLiteral("stBar"));
    resize(1024, 720);
}

void mdiMain::closeEvent(QCloseEvent* event) {
    CloseDatabase(app_);
    event->accept();
    if (!app_.gRestoring) QApplication::quit();
}
