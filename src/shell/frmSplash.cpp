/*
 * Builds a frameless splash window: a boxed frame, two pixels wide, holding centred labels for the
 * product name, version, academic year, licensee and progress information. The year and info
 * labels start empty, and the licensee label holds placeholder text. The header's accessors let
 * the start-up code fill them in later.
 */
#include "shell/frmSplash.h"

#include "shell/Version.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Each label gets its object name, point size and weight, is centred, and is owned by the given
// parent.
QLabel* label(QWidget* parent, const char* name, const QString& text, int pointSize, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
}  // namespace

// With no parent, the splash is a top-level window of its own and has no title bar.
frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    // The frame fills the window edge to edge.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->addWidget(label(frame, "lblProductName", QStringLiteral("Tarneva PU College"), 22, true));
    layout->addWidget(label(frame, "lblVersion", QStringLiteral("Version ") + version::dotted(), 11));
    lblAccYear_ = label(frame, "lblAccYear", QString(), 11);
    layout->addWidget(lblAccYear_);
    lblInstitution_ = label(frame, "lblInstitution", QStringLiteral("Licensed to [  ] , "), 10);
    lblInstitution_->setWordWrap(true);
    layout->addWidget(lblInstitution_);
    lblInfo_ = label(frame, "lblInfo", QString(), 9);
    layout->addWidget(lblInfo_);
    setMinimumSize(460, 240);
}
