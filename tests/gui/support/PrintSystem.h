#pragma once

#include <QList>
#include <QString>

// The jobs that the test scheduler of with-cups.sh received on all its queues, read back
// over IPP and from its spool.
struct PrintJob {
    int id = 0;
    QString name;
    int copies = 0;
    int pages = -1; // of the document as it arrived
    QString printer;
    QString document; // the document as it arrived, in the spool
    QString pageRanges;
    QString pageSet;
};

QList<PrintJob> ReceivedJobs();
