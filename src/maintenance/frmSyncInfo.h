#pragma once
// The window "Upload Student info to Govt Server": a web page (at opening, the local form page)
// whose admission form Upload fills with the fixed sample values, and beside it the number of
// students admitted in a chosen year to a chosen course. The form is never submitted.

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWebEngineView;
struct AppState;

class frmSyncInfo : public QWidget {
    Q_OBJECT
public:
    explicit frmSyncInfo(AppState& app, QWidget* parent = nullptr);
    ~frmSyncInfo() override;

    void lstAdmYear_Click();
    void lstCore_Click();
    // Waits for the page to be complete, fills the form and waits once more; a press while an
    // earlier Upload still waits starts nothing.
    void cmdSubmit_Click();
    void Command1_Click();

    bool uploadWaiting() const { return uploading_; }

signals:
    // An Upload has filled the form and the page is complete again.
    void uploadFinished();

private:
    // Runs next once the page has finished loading and its document reads complete; the window
    // stays responsive meanwhile. Nothing runs once the window is being destroyed.
    void whenDocumentComplete(std::function<void()> next);
    void runScript(const QString& script, std::function<void(const QVariant&)> then);

    AppState& app_;
    bool loading_ = false;
    bool uploading_ = false;
    bool destroying_ = false;
    std::vector<std::function<void()>> afterLoad_;

    QWebEngineView* WebBrowser1_;
    QLineEdit* txtURL_;
    QComboBox* lstAdmYear_;
    QComboBox* lstCore_;
    QLabel* lblCount_;
    QPushButton* cmdSubmit_;
    QPushButton* Command1_;
    QPushButton* cmdGo_;
    QProgressBar* prgBar_;
};

// The window as the main window's registry makes it: deleted when closed.
QWidget* MakeSyncInfoWindow(AppState& app, QWidget* parent);
