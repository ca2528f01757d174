// When the settings-sync client tries again by itself: a failure that may pass, of an operation that retries, waits
// a pause that doubles with each failure in a row (5 s, then 10 s, … at most 5 min) or the server's wait (within
// 1 s and 5 min); a success starts the pauses again; a failure that will not pass waits for nothing; a wait a
// later one replaced does nothing; one over while an operation runs is tried once the last one has ended.
#include "services/sync/RetrySchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane::services::sync;
using std::chrono::seconds;

namespace {

/// One event of a script, and what the schedule answered it: a wait ("5s#1": the pause and the wait's
/// generation), none ("-"), or "try" (the client syncs now). Events that answer nothing leave no word.
struct Event {
    enum class Kind { asked, askedNoRetry, ended, succeeded, failed, failedForGood, due } kind;
    /// `failed`: the server's wait in seconds (-1: none); `due`: the generation of the wait over.
    int arg = -1;
    /// `ended`, `due`: no operation runs or waits.
    bool idle = true;
};

Event asked() { return {Event::Kind::asked}; }
Event askedNoRetry() { return {Event::Kind::askedNoRetry}; }
Event ended(bool idle = true) { return {Event::Kind::ended, -1, idle}; }
Event succeeded() { return {Event::Kind::succeeded}; }
Event failed(int serverWait = -1) { return {Event::Kind::failed, serverWait}; }
Event failedForGood() { return {Event::Kind::failedForGood}; }
Event due(int generation, bool idle = true) { return {Event::Kind::due, generation, idle}; }

std::string run(const std::vector<Event>& script) {
    RetrySchedule schedule;
    std::string answers;
    const auto say = [&answers](const std::string& word) { answers += (answers.empty() ? "" : " ") + word; };
    const auto wait = [&say](const std::optional<RetrySchedule::Wait>& w) {
        say(w ? std::to_string(w->pause.count() / 1000) + "s#" + std::to_string(w->generation) : "-");
    };
    for (const Event& e : script) {
        switch (e.kind) {
            case Event::Kind::asked:
                schedule.asked(true);
                break;
            case Event::Kind::askedNoRetry:
                schedule.asked(false);
                break;
            case Event::Kind::ended:
                say(schedule.ended(e.idle) ? "try" : "-");
                break;
            case Event::Kind::succeeded:
                schedule.succeeded();
                break;
            case Event::Kind::failed:
                wait(schedule.failed(true, e.arg < 0 ? std::nullopt : std::optional(seconds(e.arg))));
                break;
            case Event::Kind::failedForGood:
                wait(schedule.failed(false, std::nullopt));
                break;
            case Event::Kind::due:
                say(schedule.due(quint64(e.arg), e.idle) ? "try" : "-");
                break;
        }
    }
    return answers;
}

/// `times` operations in a row, each failing for a reason that may pass.
std::vector<Event> failuresInARow(int times) {
    std::vector<Event> script;
    for (int i = 0; i < times; ++i) script.insert(script.end(), {asked(), failed(), ended()});
    return script;
}

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(SyncRetryScheduleTest, transitions) {
    struct Row {
        const char* label;
        std::vector<Event> script;
        const char* answers;
    };
    const std::vector<Row> rows{
        {"a failure that may pass is tried again after the first pause",
         {asked(), failed(), ended(), due(1)},
         "5s#1 - try"},
        {"the pause doubles with each failure in a row, up to five minutes", failuresInARow(8),
         "5s#1 - 10s#2 - 20s#3 - 40s#4 - 80s#5 - 160s#6 - 300s#7 - 300s#8 -"},
        {"a success starts the pauses again",
         failuresInARow(2) + std::vector{asked(), succeeded(), ended(), asked(), failed()}, "5s#1 - 10s#2 - - 5s#3"},
        {"a failure that will not pass waits for nothing, and the pauses go on from where they were",
         failuresInARow(1) + std::vector{asked(), failedForGood(), ended(), asked(), failed()}, "5s#1 - - - 10s#2"},
        {"an operation that does not retry waits for nothing", {askedNoRetry(), failed(), ended()}, "- -"},
        {"the running operation is the one asked for first",
         {askedNoRetry(), asked(), failed(), ended(false), failed()},
         "- - 5s#1"},
        {"the server's wait is kept to, within a second and five minutes, and counts as a failure",
         {asked(), failed(30), failed(0), failed(3600), failed()},
         "30s#1 1s#2 300s#3 40s#4"},
        {"a wait a later one replaced does nothing", failuresInARow(2) + std::vector{due(1), due(2)},
         "5s#1 - 10s#2 - - try"},
        {"a wait over while an operation runs is tried once the last one has ended, once",
         failuresInARow(1) + std::vector{asked(), asked(), due(1, false), ended(false), ended(), asked(), ended()},
         "5s#1 - - - try -"},
        {"a failure meanwhile replaces a wait that was over while an operation ran",
         failuresInARow(1) + std::vector{asked(), due(1, false), failed(), ended(), due(1), due(2)},
         "5s#1 - - 10s#2 - - try"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(run(row.script), row.answers);
    }
}
