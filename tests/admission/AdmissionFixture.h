/*
 * Gives each admission test one college opened for 2012-13, with the lookup tables replaced by a
 * small known set of rows, and undoes the window, the shared recordset and the injected hooks
 * afterwards. Tests add Students rows with addStudent or addNamed, then call openRegister before
 * openWindow, because the window is shown on gRsStudent as that query leaves it. text and click
 * reach controls by object name, and beeps_ counts the beeps routed through the hook set in SetUp.
 */
#pragma once
// A college for the admission tests: a copy of the empty template with a few districts,
// taluks, language subjects, combinations and fee codes of its own, a photo folder, scripted
// prompts, and the admission window opened on gRsStudent as the openers leave it.

#include "admission/StudentSet.h"
#include "admission/frmStudents.h"
#include "platform/ui/Beep.h"
#include "platform/runtime/UserStore.h"
#include "shell/MainWindowServices.h"
#include "CollegeTest.h"
#include "WindowControls.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace admission_test {

class AdmissionFixture : public testing_support::CollegeTest, protected testing_support::WindowControls<frmStudents> {
protected:
    // The global main-window services and the beep hook are reset before any window exists, so
    // nothing from an earlier test carries over.
    void SetUp() override {
        openCollege(QStringLiteral("2012-13"));
        app_.gPhotoFolder = QStringLiteral("Photo");
        app_.gUserRights = 1;
        // gExt 0 selects the regular register, matching the ext=0 filter of openRegister and
        // addNamed.
        app_.gExt = 0;
        mainWindowServices() = MainWindowServices{};
        ui::setBeep([this] { ++beeps_; });
        auto& db = app_.db();
        // Rows go in out of ID and name order (Hassan has ID 2 but comes first), so the list tests
        // can check the window's own ordering; fee code 3 has an empty description.
        db.execScript(QStringLiteral(
            "DELETE FROM native_district; DELETE FROM native_taluk; DELETE FROM Subjects; DELETE FROM Schemes;"
            "DELETE FROM feecode; DELETE FROM Students; DELETE FROM regTC;"
            "INSERT INTO native_district (ID, District) VALUES (2, 'Hassan'), (1, 'Bangalore'), (3, 'Mysore');"
            "INSERT INTO native_taluk (eTaluk, DistrictId) VALUES ('Sakleshpur', 2), ('Arsikere', 2), ('Hunsur', 3);"
            "INSERT INTO Subjects (ID, Code, Title, Lang) VALUES (3, '03', 'Hindi', 0), (1, '01', 'Kannada', 0),"
            "  (2, '02', 'English', 0), (21, '21', 'Physics', 1);"
            "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '21222324', 'PCMB'),"
            "  ('Arts', 1, '11121314', 'HEPS'), ('Commerce', 2, '31323334', 'BAEC');"
            "INSERT INTO feecode (code, descr) VALUES (2, 'Girls'), (1, 'General'), (3, '');"));
    }

    void TearDown() override {
        // window_ is a QPointer, so data() is null when no window was opened or it is already
        // gone, and deleting null does nothing; the window goes before gRsStudent is closed.
        delete window_.data();
        app_.gRsStudent.close();
        admission::admissionStudents().clear();
        mainWindowServices() = MainWindowServices{};
        ui::setBeep({});
        frmStudents::setSaveStudentRecord(nullptr);
    }

    // A Students row with these columns; returns its ID (also written as sid).
    qint32 addStudent(const QVariantMap& columns) {
        // Column names and one ? placeholder per column are built in the map's key order, so the
        // values line up: {Name, AdmitNo} becomes INSERT INTO Students (AdmitNo,Name) VALUES (?,?)
        // with values in that same order.
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db().exec(QStringLiteral("INSERT INTO Students (") + names.join(u',') + QStringLiteral(") VALUES (") +
                      marks.join(u',') + u')',
                  values);
        // The ID is only known after the insert, so sid is copied from it in a second statement;
        // the ID is narrowed to 32 bits.
        const auto id = static_cast<qint32>(db().lastInsertId());
        db().exec(QStringLiteral("UPDATE Students SET sid=ID WHERE ID=?"), {id});
        return id;
    }
    // A regular-register student admitted 2012-06-01; Hesaru is a null QVariant unless one is
    // given.
    qint32 addNamed(const QString& name, const QString& admitNo = QString(), const QVariant& hesaru = QVariant()) {
        return addStudent({{QStringLiteral("Name"), name}, {QStringLiteral("AdmitNo"), admitNo},
                           {QStringLiteral("AdmitDate"), QStringLiteral("2012-06-01")},
                           {QStringLiteral("ext"), 0}, {QStringLiteral("Hesaru"), hesaru}});
    }

    // gRsStudent as the year openers leave it: the 2012 regular register by name.
    void openRegister(const QString& order = QStringLiteral("Name")) {
        app_.gRsStudent.close();
        // order is spliced into the SQL text, so it must be a column list; closing first lets a
        // test reopen the register in another order.
        app_.gRsStudent.open(db(), QStringLiteral("SELECT * FROM Students WHERE ext=0 ORDER BY ") + order);
    }

    frmStudents& openWindow(const QString& tag = QStringLiteral("2012")) {
        window_ = new frmStudents(app_);
        // With delete-on-close cleared, closing the window in a test leaves the object for
        // TearDown to delete; Tag is set before show so it is in place when the window first
        // appears.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->setProperty("Tag", tag);
        window_->show();
        return *window_;
    }

    QString text(const QString& name) {
        if (auto* box = window_->findChild<QLineEdit*>(name)) return box->text();
        // Line edits win over combo boxes and combo boxes over labels; a non-editable combo with
        // no current item gives an empty string, and an unknown name records a failure without
        // stopping the test.
        if (auto* list = window_->findChild<QComboBox*>(name)) return list->currentIndex() < 0 && !list->isEditable() ? QString() : list->currentText();
        if (auto* label = window_->findChild<QLabel*>(name)) return label->text();
        ADD_FAILURE() << "no control " << name.toStdString();
        return QString();
    }
    void click(const QString& name) { child<QPushButton>(name)->click(); }

    int beeps_ = 0;
};

}  // namespace admission_test
