#pragma once

#include <QList>
#include <QString>

// The jobs that the test scheduler of with-cups.sh received, read back over IPP and
// from its spool.
struct PrintJob {
    int id = 0;
    QString name;
    int copies = 0;
    int pages = -1; // of the document as it arrived
};

QList<PrintJob> ReceivedJobs();
