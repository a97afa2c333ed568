/*
 * Reads back what the scheduler holds: jobs and their states through the CUPS API, spooled files
 * by path.
 */
#include "TestScheduler.h"

#include <QDir>
#include <cups/cups.h>

QueuedJob NewestJob(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    QueuedJob newest;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > newest.id)
            newest = {jobs[i].id, jobs[i].state};
    cupsFreeJobs(count, jobs);
    return newest;
}

QString SpoolFile(char kind, int jobId, const char* suffix) {
    const QString spool = qEnvironmentVariable("TRIKOLAN_CUPS_SPOOL");
    // The number is padded to five digits: 'd', 42 and "-001" give d00042-001.
    return QDir(spool).filePath(
        QStringLiteral("%1%2%3").arg(kind).arg(jobId, 5, 10, QLatin1Char('0')).arg(suffix));
}
