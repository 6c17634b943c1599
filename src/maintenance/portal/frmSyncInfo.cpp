/*
 * Builds the portal window around a web view, fills the admission-year list from the host, and
 * shows the admitted count for the chosen year and course. Page work runs as chained callbacks.
 * whenDocumentComplete parks a step while a load runs and replays the parked steps on
 * loadFinished. Otherwise it polls document.readyState every kReadyStatePollMs until the page
 * reads complete. runScript drops a result once the window is gone or being destroyed. Upload runs
 * the host's fill script between two such waits and clears uploading_ only in the last step.
 */
#include "maintenance/portal/frmSyncInfo.h"

#include "shell/Background.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// The least width of the window, in twips of the original design.
constexpr int kSyncInfoMinimumWidthTwips = 11900;
// How often a document that is not complete yet is asked again.
constexpr int kReadyStatePollMs = 50;
}  // namespace

frmSyncInfo::frmSyncInfo(std::unique_ptr<PortalHost> host, QWidget* parent) : QWidget(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("frmSyncInfo"));
    setWindowTitle(QStringLiteral("Upload Student info to Govt Server"));

    WebBrowser1_ = new QWebEngineView(this);
    WebBrowser1_->setObjectName(QStringLiteral("WebBrowser1"));
    // The box starts with pageAddress(), but the opening code below replaces it with
    // localPageAddress() before anything is loaded.
    txtURL_ = new QLineEdit(host_->pageAddress(), this);
    txtURL_->setObjectName(QStringLiteral("txtURL"));
    lstAdmYear_ = new QComboBox(this);
    lstAdmYear_->setObjectName(QStringLiteral("lstAdmYear"));
    lstAdmYear_->setMinimumContentsLength(6);
    lstCore_ = new QComboBox(this);
    lstCore_->setObjectName(QStringLiteral("lstCore"));
    lstCore_->addItem(QStringLiteral("Arts"), 1);
    lstCore_->addItem(QStringLiteral("Commerce"), 2);
    lstCore_->addItem(QStringLiteral("Science"), 3);
    lstCore_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblCount_ = new QLabel(QStringLiteral("Total:"), this);
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    cmdSubmit_ = new QPushButton(QStringLiteral("Upload"), this);
    cmdSubmit_->setObjectName(QStringLiteral("cmdSubmit"));
    Command1_ = new QPushButton(QStringLiteral("Command1"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    cmdGo_ = new QPushButton(QStringLiteral("Go"), this);
    cmdGo_->setObjectName(QStringLiteral("cmdGo"));
    prgBar_ = new QProgressBar(this);
    prgBar_->setObjectName(QStringLiteral("prgBar"));

    auto* urlLabel = new QLabel(QStringLiteral("Web Url"), this);
    urlLabel->setBuddy(txtURL_);
    auto* yearLabel = new QLabel(QStringLiteral("Admition Year / Course"), this);
    yearLabel->setBuddy(lstAdmYear_);

    auto* controls = new QGridLayout;
    controls->addWidget(urlLabel, 0, 0);
    controls->addWidget(txtURL_, 0, 1, 1, 3);
    controls->addWidget(cmdGo_, 0, 4);
    controls->addWidget(prgBar_, 0, 5);
    controls->addWidget(cmdSubmit_, 0, 6);
    controls->addWidget(yearLabel, 1, 0);
    controls->addWidget(lstAdmYear_, 1, 1);
    controls->addWidget(lstCore_, 1, 2);
    controls->addWidget(lblCount_, 1, 3);
    controls->addWidget(Command1_, 1, 6);
    controls->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(WebBrowser1_, 1);
    // The twips width becomes pixels through kTwipsPerPixel; this is a least width, so the window
    // can still grow past it.
    setMinimumWidth(kSyncInfoMinimumWidthTwips / kTwipsPerPixel);
    resize(900, 640);

    connect(WebBrowser1_, &QWebEngineView::loadStarted, this, [this] { loading_ = true; });
    // The bool that loadFinished carries is ignored, so parked steps go on to the readyState
    // polling after a failed load as well. The queue is swapped out first, so anything parked
    // while these steps are passed on lands in an empty afterLoad_, not in the vector being looped
    // over.
    connect(WebBrowser1_, &QWebEngineView::loadFinished, this, [this] {
        loading_ = false;
        std::vector<std::function<void()>> waiting;
        waiting.swap(afterLoad_);
        for (auto& next : waiting) whenDocumentComplete(std::move(next));
    });
    connect(lstAdmYear_, &QComboBox::activated, this, &frmSyncInfo::lstAdmYear_Click);
    connect(lstCore_, &QComboBox::activated, this, &frmSyncInfo::lstCore_Click);
    connect(cmdSubmit_, &QPushButton::clicked, this, &frmSyncInfo::cmdSubmit_Click);
    connect(Command1_, &QPushButton::clicked, this, &frmSyncInfo::Command1_Click);

    // Form_Load.
    for (int year : host_->admissionYears(this)) lstAdmYear_->addItem(QString::number(year));
    txtURL_->setText(host_->localPageAddress());
    // fromUserInput turns a bare path or host name into a URL; an address it cannot make valid
    // leaves the view empty and loading_ unset.
    const QUrl page = QUrl::fromUserInput(txtURL_->text());
    if (page.isValid()) {
        // loading_ is set before load(), so a step asked for before loadStarted arrives is still
        // parked rather than run against the old document.
        loading_ = true;
        WebBrowser1_->load(page);
    }
    // With no years from the host the index is -1, which lstCore_Click shows as Total:0.
    lstAdmYear_->setCurrentIndex(lstAdmYear_->count() > 0 ? 0 : -1);
    lstCore_->setCurrentIndex(0);
    // Shows the count for the first year and Arts at opening, the same way a pick would.
    lstCore_Click();
}

frmSyncInfo::~frmSyncInfo() {
    // The page answers every script still pending with an empty result as it goes: none of them
    // may carry on into this window.
    destroying_ = true;
    // The view is deleted here, while destroying_ can still be read, rather than later with the
    // other children.
    delete WebBrowser1_;
}

// A year pick only recounts, with the course kept as it is.
void frmSyncInfo::lstAdmYear_Click() { lstCore_Click(); }

void frmSyncInfo::lstCore_Click() {
    if (lstCore_->currentIndex() < 0) return;
    if (lstAdmYear_->currentIndex() < 0) {
        // No admission year in the register.
        lblCount_->setText(QStringLiteral("Total:0"));
        return;
    }
    // A register that cannot be read is reported by the host, and the count stays as it was.
    if (const auto count = host_->admittedCount(lstAdmYear_->currentText().toInt(), lstCore_->currentData().toInt(), this))
        lblCount_->setText(QStringLiteral("Total:") + QString::number(*count));
}

void frmSyncInfo::cmdSubmit_Click() {
    if (uploading_) return;
    // The flag is cleared only by the last step; if that step never runs, later presses start
    // nothing.
    uploading_ = true;
    whenDocumentComplete([this] {
        // The fill script's result is ignored; its completion only leads to the second wait, which
        // lets any navigation the script starts finish before uploadFinished.
        runScript(host_->fillScript(), [this](const QVariant&) {
            whenDocumentComplete([this] {
                uploading_ = false;
                emit uploadFinished();
            });
        });
    });
}

// The search page is the host's business; this window only passes itself along.
void frmSyncInfo::Command1_Click() { host_->openSearchPage(this); }

void frmSyncInfo::whenDocumentComplete(std::function<void()> next) {
    if (destroying_) return;
    // While a load runs, the step waits in afterLoad_ and is passed back in here by the
    // loadFinished handler.
    if (loading_) {
        afterLoad_.push_back(std::move(next));
        return;
    }
    runScript(QStringLiteral("document.readyState"), [this, next = std::move(next)](const QVariant& state) mutable {
        // Any other state, such as "loading" or "interactive", or an empty result, leads to a
        // retry.
        if (state.toString() == QLatin1String("complete")) {
            next();
            return;
        }
        // The retry goes through whenDocumentComplete again, so a load started in the meantime
        // parks it; with this as context, the timer is dropped when the window goes.
        QTimer::singleShot(kReadyStatePollMs, this,
                           [this, next = std::move(next)]() mutable { whenDocumentComplete(std::move(next)); });
    });
}

void frmSyncInfo::runScript(const QString& script, std::function<void(const QVariant&)> then) {
    // The QPointer becomes null once the window is gone; destroying_ covers the earlier stretch
    // while the destructor is still running.
    QPointer<frmSyncInfo> self(this);
    WebBrowser1_->page()->runJavaScript(script, [self, then = std::move(then)](const QVariant& result) {
        if (!self || self->destroying_) return;
        then(result);
    });
}
