/*
 * Records each prompt in shown_ and answers it from the queue for its kind; open-file and
 * save-file prompts share the one files_ queue. Records are kept until clear().
 */
#include "ScriptedPrompter.h"

namespace testing_support {

ScriptedPrompter::ScriptedPrompter() { ui::setPrompter(this); }

// Installs nullptr, not any prompter that was set before this one.
ScriptedPrompter::~ScriptedPrompter() { ui::setPrompter(nullptr); }

QStringList ScriptedPrompter::messageTexts() const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == Shown::Kind::Message) texts << s.text;
    return texts;
}

ui::Answer ScriptedPrompter::message(const QString& text, const QString& title, ui::Icon icon,
                                     ui::Buttons buttons, QWidget*) {
    shown_.push_back({Shown::Kind::Message, text, title, icon, buttons});
    // The hook sees the record already stored, before the answer is chosen.
    if (onMessage_) onMessage_(shown_.last());
    if (!answers_.isEmpty()) return answers_.dequeue();
    // When nothing is queued, Ok buttons give Ok, YesNo gives No, and any other set gives Cancel.
    switch (buttons) {
    case ui::Buttons::Ok: return ui::Answer::Ok;
    case ui::Buttons::YesNo: return ui::Answer::No;
    default: return ui::Answer::Cancel;
    }
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& title,
                                               const QString&, QWidget*) {
    shown_.push_back({Shown::Kind::Input, prompt, title});
    // An empty queue gives nullopt.
    if (!inputs_.isEmpty()) return inputs_.dequeue();
    return std::nullopt;
}

QString ScriptedPrompter::openFileName(const QString& title, const QString&, const QString&,
                                       QWidget*) {
    shown_.push_back({Shown::Kind::OpenFile, QString(), title});
    return files_.isEmpty() ? QString() : files_.dequeue();
}

QString ScriptedPrompter::saveFileName(const QString& title, const QString& suggested,
                                       const QString&, QWidget*) {
    // A save prompt records the suggested name as its text.
    shown_.push_back({Shown::Kind::SaveFile, suggested, title});
    return files_.isEmpty() ? QString() : files_.dequeue();
}

QString ScriptedPrompter::browseFolder(const QString& title, const QString& start, QWidget*) {
    shown_.push_back({Shown::Kind::Folder, start, title});
    return folders_.isEmpty() ? QString() : folders_.dequeue();
}

}  // namespace testing_support
