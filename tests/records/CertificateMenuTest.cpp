// The main window's ways into the certificates window: Identity Card and Student Admission
// Abstract, and the five certificate launchers no menu item reaches, each with its caption and
// its student list's selection; the modal one gives the list several rows again when it closes.
#include "CertificatesFixture.h"
#include "MainWindowHost.h"

#include "records/frmGenReport.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

using certificates_test::CertificatesTest;

namespace {

// SetUp builds the college first, then sets user rights, and registers the frmGenReport factory
// before the main window opens. TearDown ends the main window before the college is torn down.
class CertificateMenuTest : public CertificatesTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        CertificatesTest::SetUp();
        app_.gUserRights = 1;
        beginMainWindow();
        mainWindowServices().windows.insert(QStringLiteral("frmGenReport"), MakeGenReportWindow);
        openMainWindow(app_);
    }
    void TearDown() override {
        endMainWindow();
        CertificatesTest::TearDown();
    }
    // Looks the window up by object name among the main window's descendants, so it returns null
    // once the window has been deleted.
    frmGenReport* certificates() { return main_->findChild<frmGenReport*>(QStringLiteral("frmGenReport")); }
    QAbstractItemView::SelectionMode selection(frmGenReport* w) {
        return w->findChild<QTreeWidget*>(QStringLiteral("lstSrcKeyList"))->selectionMode();
    }
    // close() only schedules the deletion; handling the deferred deletes right away removes the
    // window, so certificates() returns null and the next case opens a fresh window.
    void closeAndSettle(QWidget* w) {
        w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Only the Identity Card launcher goes through a menu item; the others are called directly.
// Kannada Medium is the only one of these that limits the list to one row.
TEST_F(CertificateMenuTest, LaunchersCaptionTheWindowAndSetItsSelection) {
    using Launcher = std::function<void()>;
    const struct {
        const char* caption;
        Launcher open;
        QAbstractItemView::SelectionMode mode;
    } cases[] = {
        {"Identity Card", [this] { main_->item(QStringLiteral("mnuICard"))->trigger(); }, QAbstractItemView::MultiSelection},
        {"Charecter Certificate", [this] { main_->OpenCharacterCertificate(); }, QAbstractItemView::MultiSelection},
        {"Study cum Date of birth Certificate", [this] { main_->OpenStudyDobCertificate(); },
         QAbstractItemView::MultiSelection},
        {"Kannada Medium Study Certificate", [this] { main_->OpenKannadaMediumCertificate(); },
         QAbstractItemView::SingleSelection},
        {"Rural Certificate", [this] { main_->OpenRuralCertificate(); }, QAbstractItemView::MultiSelection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.open();
        frmGenReport* w = certificates();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(selection(w), c.mode);
        EXPECT_TRUE(w->isVisible());
        // Each window here opens as an MDI child, not as a modal dialog.
        EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
        closeAndSettle(w);
        EXPECT_EQ(certificates(), nullptr);
    }
}

// The admission abstract keeps the list's selection as it is: several rows from the design, or
// one row when another launcher set it on the open window.
TEST_F(CertificateMenuTest, AdmissionAbstractKeepsTheSelectionItFinds) {
    ASSERT_TRUE(main_->item(QStringLiteral("mnuRepAdmAbs"))->isEnabled());
    main_->item(QStringLiteral("mnuRepAdmAbs"))->trigger();
    ASSERT_NE(certificates(), nullptr);
    EXPECT_EQ(certificates()->windowTitle(), QStringLiteral("Admission Abstract"));
    EXPECT_EQ(selection(certificates()), QAbstractItemView::MultiSelection);
    // The Kannada Medium launcher sets single selection on the window that is already open; the
    // second trigger then changes the title back but leaves that selection as it is.
    main_->OpenKannadaMediumCertificate();
    main_->item(QStringLiteral("mnuRepAdmAbs"))->trigger();
    EXPECT_EQ(certificates()->windowTitle(), QStringLiteral("Admission Abstract"));
    EXPECT_EQ(selection(certificates()), QAbstractItemView::SingleSelection);
}

TEST_F(CertificateMenuTest, TheModalLauncherGivesSeveralRowsBackWhenItCloses) {
    QString caption;
    QAbstractItemView::SelectionMode during = QAbstractItemView::NoSelection;
    bool modal = false;
    QPointer<frmGenReport> window;
    // OpenGrameenaCertificate does not return until the window closes, so the window is inspected
    // and closed from a zero-delay timer that runs inside the modal loop. The QPointer shows
    // whether the window has been deleted by then.
    QTimer::singleShot(0, main_.get(), [&] {
        window = certificates();
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        during = selection(window);
        modal = window->isModal();
        window->close();
    });
    main_->OpenGrameenaCertificate();
    EXPECT_EQ(caption, QStringLiteral("Grameena Sindhutva Certificate"));
    EXPECT_EQ(during, QAbstractItemView::SingleSelection);
    EXPECT_TRUE(modal);
    ASSERT_FALSE(window.isNull());  // deleted only when the events are processed
    EXPECT_EQ(selection(window), QAbstractItemView::MultiSelection);
}

}  // namespace
