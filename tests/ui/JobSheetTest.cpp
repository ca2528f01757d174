// Waiting for jobs with the window alive: a quick job shows nothing; a long one
// gets a sheet over the window with its progress that the person cannot dismiss, gone once the job is done.
#include "jobs/Job.h"
#include "ui/JobSheet.h"
#include "ui/Sheet.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using corvane::jobs::Job;
using corvane::ui::Sheet;

/// A job that reports half of four steps done and runs until released.
std::shared_ptr<Job> heldJob(QObject* context, std::atomic<bool>& release) {
    return corvane::jobs::start(
        context,
        [&release](Job& job) {
            job.setRange(0, 4);
            job.setValue(2);
            job.setStatus(QStringLiteral("2 of 4 files"));
            while (!release.load()) QThread::msleep(5);
        },
        [] {});
}

Sheet* shownSheet() { return qobject_cast<Sheet*>(QApplication::activeModalWidget()); }

TEST(JobSheetTest, AQuickWaitShowsNoSheet) {
    QMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::atomic<bool> release = false;
    const auto job = heldJob(&window, release);
    bool sheetSeen = false;
    QTimer::singleShot(0, [&] {
        sheetSeen = shownSheet() != nullptr;
        release = true;
    });
    corvane::ui::waitForJobs(QStringLiteral("Opening the Folio…"), {job}, &window);
    EXPECT_TRUE(job->isDelivered());
    EXPECT_FALSE(sheetSeen);
    EXPECT_EQ(shownSheet(), nullptr);
}

TEST(JobSheetTest, ALongWaitShowsProgressOnASheetThatOnlyTheEndOfTheJobCloses) {
    QMainWindow window;
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::atomic<bool> release = false;
    const auto job = heldJob(&window, release);
    QWidget* parent = nullptr;
    QStringList texts;
    int barValue = -1;
    // Looked at from a timer of the wait's own event loop, without blocking it, until the sheet shows the
    // job's progress; given up on after a long while so that a missing sheet fails instead of hanging.
    QTimer look;
    int looks = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        Sheet* sheet = shownSheet();
        auto* bar = sheet ? sheet->findChild<QProgressBar*>() : nullptr;
        if ((!bar || bar->value() == 0) && ++looks < 1000) return;
        look.stop();
        if (sheet) {
            parent = sheet->parentWidget();
            for (const QLabel* label : sheet->findChildren<QLabel*>()) texts.append(label->text());
            barValue = bar ? bar->value() : -1;
            // Neither Escape nor a close request ends it while the job runs.
            QTest::keyClick(sheet, Qt::Key_Escape);
            sheet->close();
            EXPECT_TRUE(sheet->isVisible());
        }
        release = true;
    });
    look.start(10);
    corvane::ui::waitForJobs(QStringLiteral("Finishing the Folio…"), {job}, &window);

    ASSERT_NE(parent, nullptr) << "no sheet came up";
    EXPECT_EQ(parent, &window);
    EXPECT_TRUE(texts.contains(QStringLiteral("Finishing the Folio…"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("2 of 4 files"))) << texts.join(u'|').toStdString();
    EXPECT_EQ(barValue, 500);
    EXPECT_TRUE(job->isDelivered());
    QApplication::processEvents();
    EXPECT_EQ(shownSheet(), nullptr);
}

}  // namespace
