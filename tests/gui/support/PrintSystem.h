#pragma once

#include <QList>
#include <QString>

#include "Window.h"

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
    QString state; // as the scheduler names it, such as "completed"
};

QList<PrintJob> ReceivedJobs();

// A window test against the test print system, which sees only the jobs of its own test.
class PrintTest : public GuiTest {
    Q_OBJECT

protected slots:
    void init();

protected:
    QList<PrintJob> NewJobs() const;
    // From here on only later jobs count: the scheduler forgets the jobs of a queue it deletes.
    void CountJobsFromHere();

private:
    qsizetype m_jobsBefore = 0;
};
