#pragma once
// The year lists of the main window: the admission years of the register, newest first, as
// items of four submenus. The first list is laid out in columns of ten.

#include <QObject>
#include <QString>
#include <QVector>

#include <optional>

class QAction;
class QMenu;
class QWidgetAction;
struct AppState;
namespace db {
class Database;
}

// The calendar years of admission, newest first: of one register (ext 0 or 1) or, without a
// register, of both. Students without an admission date have no year. Throws db::Error.
QVector<int> AdmissionYears(db::Database& db, std::optional<int> ext);

// One item of a year list.
struct YearItem {
    QString caption;
    QString tag;
};

// The items of a list: element 0 keeps "Full Register" with emptyTag when there are no years;
// otherwise each year gives prefix + year with the year as its tag.
QVector<YearItem> YearListItems(const QVector<int>& years, const QString& prefix, const QString& emptyTag);

// The ORDER BY column for the setting SORT: only the two orders the admission window offers.
QString StudentSortColumn(const QString& sortSetting);

// Opens a year of a register: gExt becomes kind, REG keeps caption, and gRsStudent holds the
// students of that register admitted in the year (the leading number of caption), in the
// order of SORT. Throws db::Error.
void OpenRegisterYear(AppState& app, const QString& caption, int kind);

// The students of one register admitted in one calendar year, for New Admissions and the year
// items. Throws db::Error.
void OpenStudentsOfYear(AppState& app, int year, int kind, const QString& orderColumn);

// The students of both registers admitted in one calendar year (0: every student), by name, for
// the older register command of the main window. Throws db::Error.
void OpenAdmissionRegisterYear(AppState& app, int year);

// One year list: the items of a submenu, named name_0, name_1, ... with their tag in the
// action's data. Without columns the items are the submenu's own; with columns they sit in a
// grid of buttons, perColumn to a column (menus have no column break of their own).
class YearMenuList : public QObject {
    Q_OBJECT
public:
    YearMenuList(QMenu* menu, const QString& name, QObject* owner);

    // Replaces the items with these (element 0 first).
    void fill(const QVector<YearItem>& items);
    // Lays the items out in columns of n (SplitMenuColumns).
    void splitColumns(int n);

    QMenu* menu() const { return menu_; }
    const QVector<QAction*>& items() const { return items_; }
    // The column an item stands in (0 for a list without columns).
    int columnOf(int index) const;
    int perColumn() const { return perColumn_; }

signals:
    // An item was chosen: its index, caption and tag.
    void chosen(int index, const QString& caption, const QString& tag);

private:
    void clear();

    QMenu* menu_;
    QString name_;
    QVector<QAction*> items_;
    QWidgetAction* grid_ = nullptr;
    int perColumn_ = 0;
};
