#pragma once
// The controls of a window under test by their names: a missing control is a failure of the
// test that asked for it, and a list entry is chosen by its text.

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

// The control of that name and type in the window, or nullptr (a failure) when there is none.
template <typename T>
T* namedChild(QWidget* window, const QString& name) {
    T* w = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}
template <typename T>
T* namedChild(QWidget* window, const char* name) {
    return namedChild<T>(window, QString::fromLatin1(name));
}

// Chooses the entry of that text in the window's drop-down list; a failure when it has none.
inline void chooseEntry(QWidget* window, const char* list, const QString& text) {
    QComboBox* box = namedChild<QComboBox>(window, list);
    if (!box) return;  // already a failure
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << list << " " << text.toStdString();
    box->setCurrentIndex(index);
}

// For a fixture that keeps its window under test in window_: its controls by name.
template <typename W>
class WindowControls {
protected:
    template <typename T>
    T* child(const char* name) {
        return namedChild<T>(window_, name);
    }
    template <typename T>
    T* child(const QString& name) {
        return namedChild<T>(window_, name);
    }
    QComboBox* list(const char* name) { return child<QComboBox>(name); }
    void choose(const char* name, const QString& text) { chooseEntry(window_, name, text); }

    QPointer<W> window_;
};

}  // namespace testing_support
