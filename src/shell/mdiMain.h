#pragma once
// The main window: a multiple-document window whose menus lead to every other window.

#include <QMainWindow>

class QMdiArea;
struct AppState;

class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMain(AppState& app, QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return area_; }

protected:
    // Closing the main window closes the database and ends the program, except while a restore
    // reloads it.
    void closeEvent(QCloseEvent* event) override;

private:
    AppState& app_;
    QMdiArea* area_;
};
