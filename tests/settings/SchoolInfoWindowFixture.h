#pragma once
// The settings window opened on a test college with one academic year: finding controls by name,
// pressing buttons and grid cells, waiting for the window to go.

#include "SettingsFixture.h"
#include "WindowControls.h"

#include "settings/frmSchoolInfo.h"
#include "common/UserSettings.h"
#include "shell/MainWindowServices.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace settings_test {

class SchoolInfoWindowTest : public SettingsTest, protected testing_support::WindowControls<frmSchoolInfo> {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM Info"));
        db().exec(QStringLiteral("INSERT INTO Info (D1, D2, D3, D4, AC, ph, bk) VALUES "
                                 "('2012-06-01', '2012-09-30', '2012-10-15', '2013-03-15', '2012-13', 'Photo', 'Backup')"));
        settings::setText(QStringLiteral("ACYEAR"), QStringLiteral("2012-13"));
    }
    void TearDown() override {
        if (window_) delete window_;
        mainWindowServices() = MainWindowServices{};
    }

    // Opens the window, on the given tab when one is named.
    frmSchoolInfo* open(int tab = -1) {
        window_ = frmSchoolInfo::showWindow(app_);
        if (tab >= 0) child<QTabWidget>("SSTab1")->setCurrentIndex(tab);
        return window_;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // A mouse press on a cell of a grid, as the user gives it.
    void pressCell(QTableWidget* grid, int row, int column) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Whether the window has closed (and gone, as it deletes itself on closing).
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window_.isNull();
    }
    static QString cell(const QTableWidget* grid, int row, int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
};

}  // namespace settings_test
