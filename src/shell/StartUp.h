#pragma once
// What runs from the start of the program until the main window shows, and what closes the
// database at the end. The windows it shows (splash, restore, first-run wizard, sign-in, main
// window) are reached through hooks, so the sequence itself is plain code that tests drive.

#include <QString>

#include <functional>

struct AppState;

struct StartUpHooks {
    // True when another copy of the program is already running.
    std::function<bool()> anotherCopyRunning;
    // True when another copy of the program, of whatever log-in, works on this data folder; asked
    // once the folder exists and before anything in it is touched.
    std::function<bool(const QString&)> anotherCopyOnDataFolder;
    // The splash window's labels and one pass of the message loop.
    std::function<void(const QString&)> setAcademicYearLabel;
    std::function<void(const QString&)> setInstitutionLabel;
    std::function<void()> processEvents;
    // The restore window after the crash prompt (modal); it restores into the data folder.
    std::function<void()> showRestore;
    // The first-run wizard for a new installation (modal); false when the program must end.
    std::function<bool()> showFirstRunWizard;
    // Closes the splash and the progress window.
    std::function<void()> closeSplash;
    // The sign-in window (modal); false when it was cancelled.
    std::function<bool()> signIn;
    // Shows the main window without waiting, with this title; gives what its load could not do,
    // for the check at the end (empty when all went well).
    std::function<QString(const QString&)> showMainWindow;
    std::function<void(int)> sleepMs;
};

enum class StartUpResult {
    Running,  // the main window is shown
    Ended,    // the program must end (refusal, failure or the first sign-in cancelled)
};

StartUpResult StartUp(AppState& app, const StartUpHooks& hooks);
