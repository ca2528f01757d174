// The session's stop signals do not end the process: each reaches the main thread as one stop request, whichever
// thread the signal landed on, and the signal's previous handling comes back when the object goes.
#include "platform/SessionSignals.h"

#include "support/EventWaits.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using corvane::platform::SessionSignals;

namespace {

TEST(SessionSignalsTest, eachStopSignalReachesTheMainThreadOnceAndThePreviousHandlingReturns) {
    for (const int number : SessionSignals::kSignals) {
        SCOPED_TRACE(::strsignal(number));
        struct sigaction before = {};
        ASSERT_EQ(::sigaction(number, nullptr, &before), 0);
        {
            SessionSignals signals;
            ASSERT_TRUE(signals.isActive());
            QList<int> received;
            QThread* thread = nullptr;
            QObject::connect(&signals, &SessionSignals::stopRequested, [&](int n) {
                received << n;
                thread = QThread::currentThread();
            });
            // Delivered to a worker thread: without the handler it would end the test program.
            std::thread([number] { ::raise(number); }).join();
            ASSERT_TRUE(test::waitUntil([&] { return !received.isEmpty(); }));
            QCoreApplication::processEvents();
            EXPECT_EQ(received, QList<int>{number});
            EXPECT_EQ(thread, QCoreApplication::instance()->thread());
            EXPECT_EQ(signals.firstRequest(), number);
        }
        struct sigaction after = {};
        ASSERT_EQ(::sigaction(number, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

}  // namespace
