/*
 * Keeps one progress window, made on first use by instance() and remade after unload(). The window
 * shows a line of text, plus a bar only while a positive maximum is set.
 */
#include "common/frmProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// QPointer becomes null when the window is deleted, so instance() builds a fresh one after
// unload().
QPointer<frmProgress> g_instance;
}

frmProgress& frmProgress::instance() {
    if (!g_instance) g_instance = new frmProgress;
    return *g_instance;
}

void frmProgress::unload() { delete g_instance.data(); }

// A title hint with the customize hint gives a title bar without close or minimise buttons.
frmProgress::frmProgress() : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Tarneva PU"));
    lblProgress_ = new QLabel(QStringLiteral("Work is under progress .. Wait for a while"), this);
    lblProgress_->setObjectName(QStringLiteral("lblProgress"));
    lblProgress_->setAlignment(Qt::AlignCenter);
    lblProgress_->setMinimumWidth(360);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("prgProgress"));
    bar_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress_);
    layout->addWidget(bar_);
}

void frmProgress::setText(const QString& text) { lblProgress_->setText(text); }

// A maximum of 0 hides the bar and sets its range to 0..0.
void frmProgress::setProgress(int value, int maximum) {
    bar_->setVisible(maximum > 0);
    bar_->setRange(0, maximum);
    bar_->setValue(value);
}
