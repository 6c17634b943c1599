#pragma once
// The window "Upload Student info to Govt Server": a web page (at opening, the local form page)
// whose admission form Upload fills with the fixed sample values, and beside it the number of
// students admitted in a chosen year to a chosen course. The form is never submitted.
// Built into the portal plugin: what it needs of the college comes through its PortalHost.

#include "maintenance/PortalWindow.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWebEngineView;

class frmSyncInfo : public QWidget {
    Q_OBJECT
    // Read by name: the plugin's classes are not linked into their users.
    Q_PROPERTY(bool uploadWaiting READ uploadWaiting)
public:
    explicit frmSyncInfo(std::unique_ptr<PortalHost> host, QWidget* parent = nullptr);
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

    std::unique_ptr<PortalHost> host_;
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
