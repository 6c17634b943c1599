/*
 * A dialog that lists the examination time table and tries one download from the server soon after
 * it opens. The constructor builds the controls, resets the shared work recordset and starts a
 * timer whose first tick runs Timer1_Timer. That step fetches the time-table file from the server
 * base URL with a size cap and a cancel check. It then either keeps the parsed records and enables
 * "Load from Server", or disables that box. LoadTimeTable fills the list from the stored table or
 * those records for the chosen year. The flags downloading_, requestRunning_, cancelRequested_ and
 * closeRequested_ link the download to closeEvent, so a close during the request waits until the
 * fetch returns.
 */
#include "exams/frmTimeTable.h"

#include "exams/TimeTable.h"
#include "exams/TimeTableFile.h"
#include "platform/db/Database.h"
#include "platform/net/Download.h"
#include "platform/net/NetSettings.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportLaunchers.h"
#include "common/AppState.h"
#include "common/ProgramClip.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The pause endDownload waits before clearing the status line; it is one value for every window,
// and each endDownload reads it when it schedules its timer.
int timeTableRestMs = 1000;

const QString kTimeTableTitle = QStringLiteral("Time Table");
// The time table is a few kilobytes; anything much larger is not one.
constexpr qint64 kTimeTableMaxBytes = 256 * 1024;

}  // namespace

void frmTimeTable::setRestPause(int milliseconds) { timeTableRestMs = milliseconds; }

frmTimeTable::frmTimeTable(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmTimeTable"));
    setWindowTitle(kTimeTableTitle);

    const char* years[] = {"&First Year PUC", "&Second Year PUC"};
    auto* yearRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optYear_[i] = new QRadioButton(QString::fromLatin1(years[i]), this);
        optYear_[i]->setObjectName(QStringLiteral("optYear_%1").arg(i));
        yearRow->addWidget(optYear_[i]);
        // Each year button reloads the list, and chosenYear reads which of the two is checked.
        connect(optYear_[i], &QRadioButton::clicked, this, [this] { LoadTimeTable(); });
    }
    optYear_[0]->setChecked(true);
    yearRow->addStretch();
    chkImport_ = new QCheckBox(QStringLiteral("Load from Server"), this);
    chkImport_->setObjectName(QStringLiteral("chkImport"));
    // The box stays disabled until a download is found, so the list first shows the stored table.
    chkImport_->setEnabled(false);
    connect(chkImport_, &QCheckBox::clicked, this, [this] { LoadTimeTable(); });
    yearRow->addWidget(chkImport_);

    lstTimeTable_ = new QTreeWidget(this);
    lstTimeTable_->setObjectName(QStringLiteral("lstTimeTable"));
    lstTimeTable_->setRootIsDecorated(false);
    lstTimeTable_->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Subject"), QStringLiteral("Date"),
                                    QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("id")});
    // One width for each of the six header columns, in the same order.
    const int widths[] = {50, 200, 95, 60, 60, 50};
    for (int c = 0; c < 6; ++c) lstTimeTable_->setColumnWidth(c, widths[c]);

    Animation1_ = new QLabel(this);
    Animation1_->setObjectName(QStringLiteral("Animation1"));
    Animation1_->setFixedSize(48, 48);
    Animation1_->hide();
    lblProg_ = new QLabel(this);
    lblProg_->setObjectName(QStringLiteral("lblProg"));
    lblProg_->setMinimumWidth(240);

    cmdSave_ = new QPushButton(QStringLiteral("Save"), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdPrint_ = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog become default buttons when focused, so without this Enter would
    // press Save, Print or Close.
    cmdSave_->setAutoDefault(false);
    cmdPrint_->setAutoDefault(false);
    cmdClose_->setAutoDefault(false);
    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Animation1_);
    bottom->addWidget(lblProg_, 1);
    bottom->addWidget(cmdSave_);
    bottom->addWidget(cmdPrint_);
    bottom->addWidget(cmdClose_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(yearRow);
    layout->addWidget(lstTimeTable_, 1);
    layout->addLayout(bottom);
    resize(620, 460);

    // Load: a new, closed work recordset; the download one second after opening.
    app_.gRs2 = db::RecordSet();
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // Timer1_Timer stops the timer on its first tick, so the one-second interval runs the download
    // only once.
    Timer1_->start();
}

frmTimeTable::~frmTimeTable() = default;

// The first button means year 1; any other state means year 2.
int frmTimeTable::chosenYear() const { return optYear_[0]->isChecked() ? 1 : 2; }

void frmTimeTable::Timer1_Timer() {
    Timer1_->stop();
    // downloading_ stays true until endDownload's delayed reset, so a call made before then does
    // nothing.
    if (downloading_) return;
    downloading_ = true;
    requestRunning_ = true;
    cancelRequested_ = false;
    PlayProgramClip(Animation1_, QStringLiteral("net.dat"));
    lblProg_->setText(QStringLiteral("Checking connection to server..."));
    // Lets the label and clip paint before the request starts; a close handled here already sets
    // cancelRequested_, because requestRunning_ is true.
    QApplication::processEvents();

    // An empty server setting makes no request: a failed download.
    const QString base = net::serverBaseUrl();
    QByteArray body;
    exams::TimeTableAnswer answer = exams::TimeTableAnswer::Failed;
    if (!base.isEmpty() && !cancelRequested_) {
        net::Options options = net::defaultOptions();
        options.maxBytes = kTimeTableMaxBytes;
        const net::Result result =
            net::fetch(base + exams::kTimeTableFile, body, options, {}, [this] { return cancelRequested_; });
        answer = exams::ClassifyTimeTableAnswer(result, body);
    }
    // This is cleared before the close below, so closeEvent accepts that close instead of ignoring
    // it again.
    requestRunning_ = false;
    // A cancelled step resets downloading_ at once and skips endDownload and the status texts.
    if (cancelRequested_) {
        downloading_ = false;
        if (closeRequested_) close();
        return;
    }
    try {
        // A Failed answer, including an empty server setting, matches neither branch, so "Checking
        // connection to server..." stays until endDownload clears it.
        if (answer == exams::TimeTableAnswer::NotFound) {
            lblProg_->setText(QStringLiteral("No Time Table found on server..."));
            chkImport_->setChecked(false);
            chkImport_->setEnabled(false);
            QApplication::processEvents();
            LoadTimeTable();
        } else if (answer == exams::TimeTableAnswer::Found) {
            // If parsing throws, downloaded_ stays false and the box stays disabled, so Save still
            // reports that nothing was downloaded.
            records_ = exams::ReadTimeTableFile(QString::fromUtf8(body));
            downloaded_ = true;
            LoadTimeTable();
            lblProg_->setText(QStringLiteral("Time table loaded"));
            chkImport_->setEnabled(true);
            QApplication::processEvents();
        }
    } catch (const db::Error& e) {
        ui::msgBox(QStringLiteral("The time table could not be read:\r\n") + e.message(), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kTimeTableTitle, this);
    }
    // Runs after Found, NotFound, Failed or a read error, but never after a cancel.
    endDownload();
}

void frmTimeTable::endDownload() {
    // The lambda runs only while the window exists, since this is its context object.
    QTimer::singleShot(timeTableRestMs, this, [this] {
        StopProgramClip(Animation1_);
        lblProg_->clear();
        downloading_ = false;
    });
}

void frmTimeTable::LoadTimeTable() {
    // Cleared first, so a read error leaves the list empty.
    lstTimeTable_->clear();
    std::vector<exams::TimeTableLine> lines;
    try {
        if (!chkImport_->isChecked())
            lines = exams::StoredTimeTable(app_.db(), chosenYear());
        else
            lines = exams::DownloadedTimeTable(records_, chosenYear());
    } catch (const db::Error& e) {
        ui::msgBox(QStringLiteral("The time table could not be read:\r\n") + e.message(), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kTimeTableTitle, this);
        return;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const exams::TimeTableLine& l : lines)
        items << new QTreeWidgetItem(QStringList{l.code, l.subject, l.date, l.from, l.to, l.id});
    lstTimeTable_->addTopLevelItems(items);
}

void frmTimeTable::cmdSave_Click() {
    try {
        // SaveTimeTable is called only after a download; a result of 0 gives the same message as
        // no download.
        if (!downloaded_ || exams::SaveTimeTable(app_.db(), records_) == 0)
            ui::msgBox(exams::kNothingDownloaded, ui::Buttons::Ok, ui::Icon::Information, kTimeTableTitle, this);
    } catch (const db::Error& e) {
        ui::msgBox(QStringLiteral("The time table could not be saved; the stored time table is kept.\r\n") +
                       e.message(),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kTimeTableTitle, this);
    }
}

void frmTimeTable::cmdPrint_Click() {
    try {
        ShowReport(app_, QStringLiteral("timetable.rpt"), QString(), this);
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("The time table could not be printed:\r\n") + QString::fromUtf8(e.what()),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kTimeTableTitle, this);
    }
}

void frmTimeTable::closeEvent(QCloseEvent* event) {
    // While the request runs, closing stops it; the window closes as soon as it has stopped.
    if (requestRunning_) {
        cancelRequested_ = true;
        closeRequested_ = true;
        event->ignore();
        return;
    }
    // Stopping the timer here means a window closed before the first tick never starts the
    // download.
    Timer1_->stop();
    event->accept();
}

QWidget* MakeTimeTableWindow(AppState& app, QWidget* parent) {
    auto* w = new frmTimeTable(app, parent);
    // Because closeEvent ignores a close while the request runs, the window is deleted only after
    // the fetch returns.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}
