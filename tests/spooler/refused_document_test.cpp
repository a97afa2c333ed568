// A document the scheduler refuses with an HTTP status, on the test scheduler of with-cups.sh.
#include <QByteArray>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SchedulerRelay.h"
#include "TestScheduler.h"
#include "printing/PrintError.h"
#include "printing/SendAbandon.h"
#include "printing/library/PrintSpooler.h"

namespace {

using trikolan::printing::PrintError;
using trikolan::printing::PrintSpooler;
using trikolan::printing::SendAbandon;

constexpr char Queue[] = "Trikolan_Test";
// Of more than one piece.
constexpr qsizetype DocumentSize = 200000;

struct Refusal {
    const char* status;
    const char* reported;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.status;
}

class RefusedDocument : public testing::TestWithParam<Refusal> {};

// Whatever the status, the refusal is the scheduler's and names its reason; a refusal that
// libcups would otherwise take for a lost connection or a printer gone included.
TEST_P(RefusedDocument, IsReportedWithItsReasonAndItsJobCancelled) {
    const int before = NewestJob(Queue).id;
    const SchedulerRelay relay({.requestRefused = IPP_OP_SEND_DOCUMENT, .refusal = GetParam().status});
    cupsSetServer(relay.Address().constData());
    SendAbandon sends;
    std::string reported;
    try {
        PrintSpooler().Submit(
            Queue, [] { return QByteArray(DocumentSize, 'x'); }, {}, sends);
    } catch (const PrintError& error) {
        reported = error.what();
    }
    cupsSetServer(nullptr);
    EXPECT_TRUE(relay.RefusedARequest());
    EXPECT_EQ(reported, GetParam().reported);
    const QueuedJob job = NewestJob(Queue);
    ASSERT_GT(job.id, before);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, RefusedDocument,
    testing::Values(
        Refusal{"400 Bad Request", "Das Drucksystem hat den Auftrag abgelehnt: Bad Request"},
        Refusal{"404 Not Found", "Das Drucksystem hat den Auftrag abgelehnt: Not Found"},
        Refusal{"413 Request Entity Too Large",
                "Das Drucksystem hat den Auftrag abgelehnt: Request Entity Too Large"},
        Refusal{"417 Expectation Failed", "Das Drucksystem hat den Auftrag abgelehnt: Expectation Failed"},
        Refusal{"503 Service Unavailable", "Das Drucksystem hat den Auftrag abgelehnt: Service Unavailable"}),
    [](const testing::TestParamInfo<Refusal>& row) { return "Status" + std::string(row.param.status, 3); });

} // namespace
