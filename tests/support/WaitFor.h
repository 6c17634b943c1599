#pragma once
// Waiting in a GoogleTest test: events (timers, sockets, deferred deletions) are processed until
// a condition holds or a time bound passes; the test then checks the condition itself, so a
// condition that never came true fails the test with its values.
//
//   EXPECT_EVENTUALLY_EQ(label->text(), QStringLiteral("Done"), 5000);
//   ASSERT_EVENTUALLY_TRUE(QFileInfo::exists(marker), 5000);

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

#include <functional>

namespace testing_support {

// Processes events until holds() gives true or timeoutMs have passed; gives holds()'s last answer.
inline bool WaitFor(const std::function<bool()>& holds, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (holds()) return true;
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (holds()) return true;
        QThread::msleep(5);
    }
}

}  // namespace testing_support

#define EXPECT_EVENTUALLY_TRUE(condition, timeoutMs)                                        \
    do {                                                                                    \
        testing_support::WaitFor([&] { return static_cast<bool>(condition); }, timeoutMs); \
        EXPECT_TRUE(condition);                                                             \
    } while (false)

#define ASSERT_EVENTUALLY_TRUE(condition, timeoutMs)                                        \
    do {                                                                                    \
        testing_support::WaitFor([&] { return static_cast<bool>(condition); }, timeoutMs); \
        ASSERT_TRUE(condition);                                                             \
    } while (false)

#define EXPECT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                \
    do {                                                                                 \
        testing_support::WaitFor([&] { return (actual) == (expected); }, timeoutMs);     \
        EXPECT_EQ(actual, expected);                                                     \
    } while (false)

#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                \
    do {                                                                                 \
        testing_support::WaitFor([&] { return (actual) == (expected); }, timeoutMs);     \
        ASSERT_EQ(actual, expected);                                                     \
    } while (false)
