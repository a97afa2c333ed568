#pragma once

#include <QString>
#include <cups/ipp.h>

// Where the test scheduler of with-cups.sh keeps its jobs, read back.

struct QueuedJob {
    int id = 0; // 0: the queue has no job
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// The newest job on the queue, in whatever state.
QueuedJob NewestJob(const char* queue);

// A file of the scheduler's spool: kind 'c' is a job's control file, 'd' with suffix
// "-001" its first document.
QString SpoolFile(char kind, int jobId, const char* suffix = "");
