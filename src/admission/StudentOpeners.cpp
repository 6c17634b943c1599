/*
 * Points the shared student recordset gRsStudent at chosen ids and brings up the admission window
 * on it.
 */
#include "admission/StudentOpeners.h"

#include "common/AppState.h"
#include "shell/mdiMain.h"

#include <QStringList>

namespace admission {

void OpenStudentsById(AppState& app, const QVector<qint32>& ids) {
    app.gRsStudent.close();
    // One placeholder per id; the ids themselves are bound.
    QStringList marks;
    QVariantList values;
    for (qint32 id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    // Without ids the clause becomes IN (NULL), which matches no row, so the recordset opens
    // empty.
    if (marks.isEmpty()) marks << QStringLiteral("NULL");
    app.gRsStudent.open(app.db(),
                        QStringLiteral("SELECT * FROM Students WHERE ID IN (") + marks.join(u',') +
                            QStringLiteral(") ORDER BY Name"),
                        values);
}

void OpenStudentDetails(AppState& app, const QVector<qint32>& ids) {
    mdiMain* main = mdiMain::instance();
    if (!main) return;
    // This check is made before windowFor is called, so StudentsChanged reaches only a window that
    // was open beforehand.
    const bool wasOpen = main->findChild<QWidget*>(QStringLiteral("frmStudents")) != nullptr;
    OpenStudentsById(app, ids);
    QWidget* w = main->windowFor(QStringLiteral("frmStudents"));
    if (!w) return;
    main->showModeless(w);
    if (wasOpen) mdiMain::StudentsChanged(w);
}

}  // namespace admission
