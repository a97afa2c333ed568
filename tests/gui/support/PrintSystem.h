#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "Window.h"

// The jobs that the test scheduler of with-cups.sh received on all its queues, read back
// over IPP and from its spool.
struct PrintJob {
    int id = 0;
    QString name;
    QString printer;
    QString state;                     // "pending", "completed", "canceled", ...
    QString document;                  // the document as it arrived, in the spool
    int pages = -1;                    // of the document as it arrived
    bool landscape = false;            // its first page is wider than high
    QMap<QString, QString> attributes; // as the scheduler has them: "copies" -> "3"
};

QList<PrintJob> ReceivedJobs();

// Whether any job is still waiting or printing.
bool AnyJobLeft();

// What the dialog was told to choose for a job, as the scheduler would carry it.
struct Chosen {
    QString printer = QStringLiteral("Trikolan_Test");
    QString media = QStringLiteral("A4");
    QString sides = QStringLiteral("one-sided");
    bool landscape = false;
    int copies = 1;
    bool collate = true;
    QMap<QString, QString> ownOptions; // the printer's own, chosen under "Eigenschaften"
};

// The ways the job differs from the choice, one a line; empty when it carries all of it.
QString Differences(const PrintJob& job, const Chosen& chosen);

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
