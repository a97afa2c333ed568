// The connection to the print system on the test scheduler of with-cups.sh, without a window.
#include <QDir>
#include <QFile>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "printing/PrintError.h"
#include "printing/PrintSpooler.h"
#include "printing/SendAbandon.h"

namespace {

using trikolan::printing::InvalidPrinter;
using trikolan::printing::PrintError;
using trikolan::printing::PrintSpooler;
using trikolan::printing::SendAbandon;

constexpr char Queue[] = "Trikolan_Test"; // raw: the document arrives as it was sent

struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

Job NewestJob() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue, 0, CUPS_WHICHJOBS_ALL);
    Job newest;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > newest.id)
            newest = {jobs[i].id, jobs[i].state};
    cupsFreeJobs(count, jobs);
    return newest;
}

QByteArray SpooledDocument(int job) {
    QFile file(QDir(qEnvironmentVariable("TRIKOLAN_CUPS_SPOOL"))
                   .filePath(QString("d%1-001").arg(job, 5, 10, QChar('0'))));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray Document = "%PDF-1.4\n% a page of knitting\n%%EOF\n";

TEST(PrintSpooler, DrawsTheDocumentOnceAndHandsItOverWhole) {
    const int before = NewestJob().id;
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
    const Job job = NewestJob();
    ASSERT_GT(job.id, before);
    EXPECT_EQ(SpooledDocument(job.id), Document);
}

// The job is asked for before the document is drawn: a drawing that fails must not leave
// it waiting for a document that never comes.
TEST(PrintSpooler, AJobWhoseDocumentCannotBeDrawnIsCancelled) {
    const int before = NewestJob().id;
    SendAbandon sends;
    const auto failing = []() -> QByteArray { throw PrintError(InvalidPrinter); };
    EXPECT_THROW(PrintSpooler().Submit(Queue, failing, {}, sends), PrintError);
    const Job job = NewestJob();
    ASSERT_GT(job.id, before);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
}

} // namespace
