#pragma once
// The shared progress window: one line of text, shown without waiting while long work runs and
// hidden afterwards. It stays loaded between uses. Callers that know how far the work has come
// also show a bar.

#include <QWidget>

class QLabel;
class QProgressBar;

class frmProgress : public QWidget {
    Q_OBJECT
public:
    static frmProgress& instance();
    // Unloads the one instance when it exists (start-up does this after a restore).
    static void unload();

    QLabel* lblProgress() const { return lblProgress_; }
    void setText(const QString& text);
    // Shows the bar at value of maximum; a maximum of 0 hides it.
    void setProgress(int value, int maximum);

private:
    frmProgress();
    QLabel* lblProgress_;
    QProgressBar* bar_;
};
