#pragma once
// Import Student Photo: files a folder of photos named by number into the photo folder, each
// under the student whose admission or serial number the name starts with.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
struct AppState;

class frmPhotoImport : public QDialog {
    Q_OBJECT
public:
    explicit frmPhotoImport(AppState& app, QWidget* parent = nullptr);

    // The source folder: File1 lists its ".jpg" files and lblFiles counts them.
    void Dir1Change(const QString& folder);
    const QString& sourceFolder() const { return folder_; }
    // Import: every file of File1 in turn, with the log and the progress bar.
    void cmdImportClick();

    QLineEdit* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* lblFiles = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1[3] = {};
    QComboBox* lstImport = nullptr;
    QComboBox* lstAdmReg = nullptr;
    QComboBox* lstAdmYear = nullptr;
    QCheckBox* chkOverWrite = nullptr;
    QCheckBox* chkLog = nullptr;
    QProgressBar* prgBar = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void load();
    void chooseFolder();
    void showPreview(const QString& fileName);
    void cmdHelpClick();

    AppState& app_;
    QString folder_;
    bool running_ = false;
    bool closeAsked_ = false;
};

// The window factory for the main window's services.
QWidget* MakePhotoImportWindow(AppState& app, QWidget* parent);
