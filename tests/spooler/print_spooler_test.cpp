// The connection to the print system on the test scheduler of with-cups.sh, without a window.
#include <QFile>
#include <gtest/gtest.h>

#include "TestScheduler.h"
#include "printing/PrintError.h"
#include "printing/SendAbandon.h"
#include "printing/library/PrintSpooler.h"

namespace {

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

} // namespace
