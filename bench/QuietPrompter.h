#pragma once
// The prompter of the benchmarks: no dialog ever waits for a user. Every message is answered OK
// and counted, so that a benchmark can tell a quiet run from one that complained; a file to open
// is answered with openFile (none unless set); every other question is cancelled.

#include "platform/ui/Prompts.h"

namespace benchdb {

class QuietPrompter final : public ui::Prompter {
public:
    int messages = 0;
    QString openFile;

    ui::Answer message(const QString&, const QString&, ui::Icon, ui::Buttons, QWidget*) override;
    std::optional<QString> input(const QString&, const QString&, const QString&, QWidget*) override;
    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override;
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override;
    QString browseFolder(const QString&, const QString&, QWidget*) override;
};

// Installs a prompter for its lifetime and puts back the one it found.
class PrompterInForce {
public:
    explicit PrompterInForce(ui::Prompter& p) : before_(ui::prompter()) { ui::setPrompter(&p); }
    ~PrompterInForce() { ui::setPrompter(&before_); }
    PrompterInForce(const PrompterInForce&) = delete;
    PrompterInForce& operator=(const PrompterInForce&) = delete;

private:
    ui::Prompter& before_;
};

}  // namespace benchdb
