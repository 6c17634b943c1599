#pragma once
// A prompter for tests: records every prompt and answers from queues set beforehand.
// A prompt with nothing queued gets the harmless default (Ok/No/Cancel, empty names).

#include "platform/ui/Prompts.h"

#include <QQueue>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace testing_support {

struct Shown {
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder } kind;
    QString text;
    QString title;
    ui::Icon icon = ui::Icon::None;
    ui::Buttons buttons = ui::Buttons::Ok;
};

class ScriptedPrompter final : public ui::Prompter {
public:
    // Installs itself for the lifetime of the object.
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void setNextAnswer(ui::Answer a) { answers_.enqueue(a); }
    void setNextInput(std::optional<QString> text) { inputs_.enqueue(std::move(text)); }
    void setNextFileName(const QString& name) { files_.enqueue(name); }
    void setNextFolder(const QString& folder) { folders_.enqueue(folder); }

    // Called as each message is shown, before it is answered (to look at the program's state then).
    void setOnMessage(std::function<void(const Shown&)> f) { onMessage_ = std::move(f); }

    const QVector<Shown>& shown() const { return shown_; }
    QStringList messageTexts() const;
    // The last message shown, or an empty record.
    Shown last() const { return shown_.isEmpty() ? Shown{} : shown_.last(); }
    void clear() { shown_.clear(); }

    ui::Answer message(const QString& text, const QString& title, ui::Icon icon,
                       ui::Buttons buttons, QWidget* parent) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText, QWidget* parent) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter,
                         QWidget* parent) override;
    QString saveFileName(const QString& title, const QString& suggested, const QString& filter,
                         QWidget* parent) override;
    QString browseFolder(const QString& title, const QString& start, QWidget* parent) override;

private:
    QVector<Shown> shown_;
    std::function<void(const Shown&)> onMessage_;
    QQueue<ui::Answer> answers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<QString> files_;
    QQueue<QString> folders_;
};

}  // namespace testing_support
