#pragma once
// The places where a report window meets the desktop: showing itself, the print dialog, the
// page set-up dialog and the progress window. The program uses the real ones; tests replace
// them so that no test ever blocks on a dialog or sends a page to a printer.

#include <functional>

class QPrinter;
class QWidget;
class frmRepBase;

namespace reports {

struct Seams {
    // Shows the window: modal (returns when it closes) or modeless.
    std::function<void(frmRepBase& window, bool modal)> show;
    // The print dialog; true when the user chose to print.
    std::function<bool(QPrinter& printer, QWidget* parent)> printDialog;
    // The page set-up dialog; true when the user confirmed it.
    std::function<bool(QPrinter& printer, QWidget* parent)> pageSetupDialog;
    // The shared progress window.
    std::function<void()> showProgress;
    std::function<void()> hideProgress;
};

// The seams in force.
Seams& seams();
// Puts the desktop's own back.
void resetSeams();

}  // namespace reports
