/*
 * Reads the distinct admission years of the students, turns them into menu captions and tags, and
 * opens the shared student recordset gRsStudent for a chosen year and register. YearMenuList owns
 * the year actions of one menu. fill replaces those actions, and splitColumns may move them into a
 * grid of buttons. Each action emits chosen with its index, caption and tag.
 */
#include "shell/YearMenus.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "common/AdmissionYear.h"
#include "common/AppState.h"
#include "common/UserSettings.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

QVector<int> AdmissionYears(db::Database& db, std::optional<int> ext) {
    QString sql = QStringLiteral("SELECT DISTINCT Year(AdmitDate) FROM Students");
    QVariantList values;
    // Without ext both registers are read; a value narrows the years to one register.
    if (ext) {
        sql += QStringLiteral(" WHERE ext=?");
        values << *ext;
    }
    sql += QStringLiteral(" ORDER BY 1 DESC");
    db::Statement st = db.prepare(sql);
    st.bindAll(values);
    QVector<int> years;
    // Students without an admission date give a null year and are skipped; the rest come newest
    // first.
    while (st.step())
        if (!st.isNull(0)) years << st.value(0).toInt();
    return years;
}

QVector<YearItem> YearListItems(const QVector<int>& years, const QString& prefix, const QString& emptyTag) {
    // With no year at all there is still one item, Full Register, carrying emptyTag. Otherwise
    // years {2023, 2022} with prefix P give captions P2023 and P2022 and tags 2023 and 2022.
    if (years.isEmpty()) return {{QStringLiteral("Full Register"), emptyTag}};
    QVector<YearItem> items;
    for (int y : years) items.push_back({prefix + QString::number(y), QString::number(y)});
    return items;
}

QString StudentSortColumn(const QString& sortSetting) {
    // Any text other than exactly AdmitNo gives Name.
    return sortSetting == QLatin1String("AdmitNo") ? QStringLiteral("AdmitNo") : QStringLiteral("Name");
}

void OpenStudentsOfYear(AppState& app, int year, int kind, const QString& orderColumn) {
    app.gRsStudent.close();
    // The column comes from a fixed list, never from outside text.
    const QString column = StudentSortColumn(orderColumn);
    const db::Narrowing admitted = AdmittedIn(year);
    // The values follow the placeholders in order: the year, then the narrowing's own values, then
    // kind. Reordering the SQL means reordering these.
    app.gRsStudent.open(app.db(),
                        QStringLiteral("SELECT * FROM Students WHERE Year(AdmitDate)=?") + admitted.sql +
                            QStringLiteral(" AND ext=? ORDER BY ") + column,
                        QVariantList{year} + admitted.values + QVariantList{kind});
}

void OpenAdmissionRegisterYear(AppState& app, int year) {
    app.gRsStudent.close();
    // Year 0 opens every student of both registers.
    if (year == 0) {
        app.gRsStudent.open(app.db(), QStringLiteral("SELECT * FROM Students ORDER BY Name"));
        return;
    }
    const db::Narrowing admitted = AdmittedIn(year);
    app.gRsStudent.open(app.db(),
                        QStringLiteral("SELECT * FROM Students WHERE Year(AdmitDate)=?") + admitted.sql +
                            QStringLiteral(" ORDER BY Name"),
                        QVariantList{year} + admitted.values);
}

void OpenRegisterYear(AppState& app, const QString& caption, int kind) {
    app.gExt = static_cast<float>(kind);
    app.gRsStudent.close();
    // The caption is saved under REG before the year is read from it with vb::Val.
    settings::setText(QStringLiteral("REG"), caption);
    const int year = static_cast<int>(vb::Val(caption));
    OpenStudentsOfYear(app, year, kind, StudentSortColumn(settings::text(QStringLiteral("SORT"), QStringLiteral("Name"))));
}

YearMenuList::YearMenuList(QMenu* menu, const QString& name, QObject* owner)
    : QObject(owner), menu_(menu), name_(name) {}

void YearMenuList::clear() {
    for (QAction* a : items_) {
        menu_->removeAction(a);
        delete a;
    }
    items_.clear();
    if (grid_) {
        menu_->removeAction(grid_);
        delete grid_;
        grid_ = nullptr;
    }
    perColumn_ = 0;
}

void YearMenuList::fill(const QVector<YearItem>& items) {
    clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* a = new QAction(items[i].caption, this);
        a->setObjectName(name_ + u'_' + QString::number(i));
        a->setData(items[i].tag);
        connect(a, &QAction::triggered, this, [this, a, i] {
            // A button in the grid does not close the menus by itself.
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            emit chosen(i, a->text(), a->data().toString());
        });
        items_ << a;
        menu_->addAction(a);
    }
}

void YearMenuList::splitColumns(int n) {
    // Nothing to split: with n items or fewer the plain menu stays, and perColumn_ only records n.
    if (n <= 0 || items_.size() <= n) {
        perColumn_ = n > 0 ? n : 0;
        return;
    }
    for (QAction* a : items_) menu_->removeAction(a);
    auto* panel = new QWidget;
    panel->setObjectName(name_ + QStringLiteral("_columns"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QToolButton(panel);
        b->setDefaultAction(items_[i]);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Buttons fill columns top to bottom. With n = 10, item 12 goes to row 2, column 1, and 23
        // items take three columns.
        grid->addWidget(b, i % n, i / n);
    }
    // The widget action takes ownership of the panel, so deleting grid_ in clear removes the
    // buttons with it.
    grid_ = new QWidgetAction(this);
    grid_->setDefaultWidget(panel);
    menu_->addAction(grid_);
    perColumn_ = n;
}

int YearMenuList::columnOf(int index) const {
    // Without a grid, every item is in the one column 0.
    if (!grid_) return 0;
    auto* grid = qobject_cast<QGridLayout*>(grid_->defaultWidget()->layout());
    for (int k = 0; k < grid->count(); ++k) {
        auto* b = qobject_cast<QToolButton*>(grid->itemAt(k)->widget());
        if (b && b->defaultAction() == items_.value(index)) {
            int row = 0, column = 0, rs = 0, cs = 0;
            grid->getItemPosition(k, &row, &column, &rs, &cs);
            return column;
        }
    }
    // An index outside items_ matches no button and gives -1.
    return -1;
}
