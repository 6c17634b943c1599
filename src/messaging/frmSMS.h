#pragma once
// The SMS centre: browses the outbox by day and status one message at a time, deletes a message
// or puts it back to waiting, and composes a custom message to typed numbers or to students of a
// class or an admission year or to staff, queued as waiting rows. Closing it after queuing offers
// to start the modem sender. Shown without waiting; one instance for the whole program.

#include "messaging/Outbox.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
struct AppState;

class frmSMS : public QWidget {
    Q_OBJECT
public:
    explicit frmSMS(AppState& app, QWidget* parent = nullptr);
    ~frmSMS() override;

    // The handlers of the window's controls, as the user's clicks run them.
    void lstDate_Click();
    void lstStatus_Click();
    void cmdDelete_Click();
    void cmdReSend_Click();
    void cmdCustSMS_Click();
    void cmdAddRecipients_Click();
    void lstCourse_Click();
    void optReg_Click(int index);
    void cmOK_Click();
    void cmCancel_Click();
    // Leaving the TO box while composing: the typed number joins the list. False when refused.
    bool lstCellTo_Validate();

    bool composing() const { return ComposeMode; }
    // The message shown, or nullptr.
    const outbox::Message* shownMessage() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Load();
    void ShowDay();
    void ShowRow();
    void Save();
    void FillClassesAndYears();
    void FillRecipients();
    void lockComposer(bool locked);
    void placeRecipientList();
    void onFocusChanged(QWidget* old, QWidget* now);
    void reportError(const QString& text);

    AppState& app_;
    std::vector<outbox::Message> rsMessages_;
    int shownRow_ = -1;
    bool IsLoading = false;
    bool ComposeMode = false;
    bool RowsQueued = false;

    QComboBox* lstDate_;
    QComboBox* lstStatus_;
    QScrollBar* vsSMS_;
    QComboBox* lstCellTo_;
    QPlainTextEdit* txtMsg_;
    QLabel* lblMsg_;
    QLabel* lblCount_;
    QPushButton* cmdDelete_;
    QPushButton* cmdReSend_;
    QPushButton* cmdCustSMS_;
    QPushButton* cmdAddRecipients_;
    QPushButton* cmCancel_;
    QFrame* fraRecipientList_;
    QRadioButton* optReg_[3];
    QComboBox* lstCourse_;
    QComboBox* lstClass_;
    QComboBox* lstAdmYear_;
    QListWidget* lstRecipient_;
    QPushButton* cmOK_;
};

// The window for the main window's SMS Center command; deleted when it closes.
QWidget* MakeSmsCentreWindow(AppState& app, QWidget* parent);
