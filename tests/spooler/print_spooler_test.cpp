// The connection to the print system on the test scheduler of with-cups.sh, without a window.
#include <QFile>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SchedulerRelay.h"
#include "TestScheduler.h"
#include "printing/PrintError.h"
#include "printing/SendAbandon.h"
#include "printing/library/PrintSpooler.h"

namespace {

using namespace std::chrono_literals;
using trikolan::printing::InvalidPrinter;
using trikolan::printing::PrintError;
using trikolan::printing::PrintSpooler;
using trikolan::printing::SendAbandon;

constexpr char Queue[] = "Trikolan_Test"; // raw: the document arrives as it was sent

QByteArray SpooledDocument(int job) {
    QFile file(SpoolFile('d', job, "-001"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray Document = "%PDF-1.4\n% a page of knitting\n%%EOF\n";

TEST(PrintSpooler, DrawsTheDocumentOnceAndHandsItOverWhole) {
    const int before = NewestJob(Queue).id;
    SendAbandon sends;
    int drawn = 0;
    PrintSpooler().Submit(
        Queue,
        [&] {
            ++drawn;
            return Document;
        },
        {}, sends);
    EXPECT_EQ(drawn, 1);
    const QueuedJob job = NewestJob(Queue);
    ASSERT_GT(job.id, before);
    EXPECT_EQ(SpooledDocument(job.id), Document);
}

// The job is asked for before the document is drawn: a drawing that fails must not leave
// it waiting for a document that never comes.
TEST(PrintSpooler, AJobWhoseDocumentCannotBeDrawnIsCancelled) {
    const int before = NewestJob(Queue).id;
    SendAbandon sends;
    const auto failing = []() -> QByteArray { throw PrintError(InvalidPrinter); };
    EXPECT_THROW(PrintSpooler().Submit(Queue, failing, {}, sends), PrintError);
    const QueuedJob job = NewestJob(Queue);
    ASSERT_GT(job.id, before);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
}

// Points libcups, and so the spooler, at a relay in front of the test scheduler.
class ThroughRelay {
public:
    explicit ThroughRelay(const SchedulerRelay::Rules& rules)
        : relay(rules) {
        cupsSetServer(relay.Address().constData());
    }
    ~ThroughRelay() { cupsSetServer(nullptr); }
    ThroughRelay(const ThroughRelay&) = delete;
    ThroughRelay& operator=(const ThroughRelay&) = delete;

    SchedulerRelay relay;
};

// Larger than the first bytes a stalling scheduler takes.
const QByteArray LongDocument = "%PDF-1.4\n" + QByteArray(qsizetype{512} * 1024, 'x') + "\n%%EOF\n";

struct Unsettled {
    const char* name;
    SchedulerRelay::Rules rules;
    bool abandoned; // by the program's end, once the relay holds something back
};

void PrintTo(const Unsettled& unsettled, std::ostream* out) {
    *out << unsettled.name;
}

class UnsettledJob : public testing::TestWithParam<Unsettled> {};

// Whatever the scheduler did not take of a job the program gave up on, it must not print nor
// wait for: the job is cancelled.
TEST_P(UnsettledJob, IsCancelled) {
    const int before = NewestJob(Queue).id;
    {
        ThroughRelay through(GetParam().rules);
        SendAbandon sends;
        std::thread ending;
        if (GetParam().abandoned)
            ending = std::thread([&] {
                while (!through.relay.HeldAnAnswer() && !through.relay.TookAWholeCutRequest())
                    std::this_thread::sleep_for(1ms);
                sends.Abandon();
            });
        EXPECT_THROW(PrintSpooler().Submit(
                         Queue, [] { return LongDocument; }, {}, sends),
                     PrintError);
        if (ending.joinable())
            ending.join();
    }
    const QueuedJob job = NewestJob(Queue);
    ASSERT_GT(job.id, before);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
}

INSTANTIATE_TEST_SUITE_P(
    PrintSpooler, UnsettledJob,
    testing::Values(Unsettled{"StallMidDocument",
                              {.requestCutIn = IPP_OP_SEND_DOCUMENT, .requestCutAfter = 3000, .stall = true},
                              false},
                    Unsettled{"NoAnswerToTheWholeDocument",
                              {.requestCutIn = IPP_OP_SEND_DOCUMENT, .requestCutAfter = 3000},
                              false},
                    Unsettled{"NoAnswerToCreateJob", {.answerHeldTo = IPP_OP_CREATE_JOB}, false},
                    Unsettled{"EndWhileWaitingForCreateJob", {.answerHeldTo = IPP_OP_CREATE_JOB}, true},
                    Unsettled{"EndWithTheWholeDocumentSent",
                              {.requestCutIn = IPP_OP_SEND_DOCUMENT, .requestCutAfter = 3000},
                              true}),
    [](const testing::TestParamInfo<Unsettled>& row) { return row.param.name; });

// An answer lost after the scheduler took all of the document: the job prints, and the
// hand-over counts as done.
TEST(PrintSpooler, AJobTheSchedulerTookIsNotReportedAsFailed) {
    const int before = NewestJob(Queue).id;
    {
        ThroughRelay through({.answerHeldTo = IPP_OP_SEND_DOCUMENT});
        SendAbandon sends;
        EXPECT_NO_THROW(PrintSpooler().Submit(
            Queue, [] { return Document; }, {}, sends));
    }
    const QueuedJob job = NewestJob(Queue);
    ASSERT_GT(job.id, before);
    EXPECT_NE(job.state, IPP_JSTATE_CANCELED);
    EXPECT_EQ(SpooledDocument(job.id), Document);
}

} // namespace
