#pragma once
// The About box: the product, its version and its maker, and a System Info command that shows
// the operating system, the library versions and the program's folders.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
struct AppState;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppState& app, QWidget* parent = nullptr);

    // Shows the system information window (modal).
    void StartSysInfo();

private:
    AppState& app_;
};

// The lines the system information window lists: operating system, Qt and SQLCipher versions,
// and the program, data, photo and backup folders.
QStringList SystemInfoLines(const AppState& app);

// The small window that lists SystemInfoLines.
class frmSysInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmSysInfo(const AppState& app, QWidget* parent = nullptr);
};

// The maker as the About box names it.
namespace maker {
inline const QString kShortName = QStringLiteral("Tarneva Software");
inline const QString kAddress = QStringLiteral("Tarneva Software, Bengaluru, Karnataka, India");
inline const QString kEmail = QStringLiteral("support@tarneva.example");
}  // namespace maker
