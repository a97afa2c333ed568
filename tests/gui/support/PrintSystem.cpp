/*
 * Asks the scheduler over IPP which jobs it has, completes each one from its control file and
 * document in the spool, and compares a job with what was chosen for it. PrintTest counts the jobs
 * before a test and later skips that many, which works because ReceivedJobs sorts them by number.
 */
#include "PrintSystem.h"

#include <QDebug>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <cups/cups.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>

#include "Patience.h"
#include "TestScheduler.h"

namespace {

QString GetJobs(const QString& which) {
    // `$uri` is left for ipptool to fill in from its command line, while %1 takes the job filter.
    // The order of the DISPLAY lines is the order of the cells that Jobs hands on.
    return QStringLiteral(R"({
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs %1
  ATTR keyword requested-attributes job-id,job-state,job-printer-uri
  STATUS successful-ok
  DISPLAY job-id
  DISPLAY job-state
  DISPLAY job-printer-uri
}
)")
        .arg(which);
}

using Attributes = QMap<QString, QString>;

// The scheduler's jobs as rows of number, state and printer.
QList<QStringList> Jobs(const QString& which) {
    QTemporaryFile request;
    if (!request.open())
        return {};
    request.write(GetJobs(which).toUtf8());
    // ipptool opens the file by its name, so the buffered request has to be written out before it
    // starts.
    request.flush();
    QProcess ipptool;
    ipptool.start("ipptool", {"-c", qEnvironmentVariable("TRIKOLAN_CUPS_SERVER_URI"), request.fileName()});
    ipptool.waitForFinished(Patience());
    QList<QStringList> jobs;
    const QStringList rows =
        QString::fromUtf8(ipptool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& row : rows.mid(1)) { // after the header
        const QStringList cells = row.split(',');
        if (cells.size() == 3)
            jobs << cells;
        else
            qWarning() << "unexpected job row" << row;
    }
    return jobs;
}

// The job's attributes as the scheduler keeps them in its spool: what it answers over IPP
// for a job that has ended depends on whether it still holds them in memory.
Attributes ControlFile(int jobId) {
    cups_file_t* file = cupsFileOpen(SpoolFile('c', jobId).toLocal8Bit().constData(), "r");
    if (!file)
        return {};
    ipp_t* job = ippNew();
    Attributes attributes;
    // Any other state means the message was not read to its end, as with a file still being
    // written; the map then stays empty and SavedAttributes tries again.
    if (ippReadIO(file, reinterpret_cast<ipp_iocb_t>(&cupsFileRead), 1, nullptr, job) == IPP_STATE_DATA) {
        for (ipp_attribute_t* attribute = ippFirstAttribute(job); attribute;
             attribute = ippNextAttribute(job)) {
            char value[2048];
            ippAttributeString(attribute, value, sizeof value);
            // The separators between attribute groups have no name. A name that occurs in two
            // groups keeps the later value.
            if (ippGetName(attribute))
                attributes.insert(QString::fromUtf8(ippGetName(attribute)), QString::fromUtf8(value));
        }
    }
    ippDelete(job);
    cupsFileClose(file);
    return attributes;
}

// A job's control file is complete once the scheduler has saved it, a moment after the job
// arrived.
Attributes SavedAttributes(int jobId) {
    Attributes attributes;
    // Each try reads the file afresh. After a timeout the last reading is returned, so the caller
    // may get an empty map.
    if (!QTest::qWaitFor([&] { return (attributes = ControlFile(jobId)).contains("job-name"); }, Patience()))
        qWarning() << "the scheduler did not save job" << jobId;
    return attributes;
}

// `pages` stays at -1 when there is no document or poppler cannot load it, though the path is set
// either way.
void ReadDocument(PrintJob& job) {
    job.document = SpoolFile('d', job.id, "-001");
    // A job whose document the scheduler refused has none.
    if (!QFile::exists(job.document))
        return;
    const std::unique_ptr<poppler::document> pdf(
        poppler::document::load_from_file(job.document.toStdString()));
    if (!pdf)
        return;
    job.pages = pdf->pages();
    if (job.pages > 0) {
        const std::unique_ptr<poppler::page> first(pdf->create_page(0));
        job.landscape = first->page_rect().width() > first->page_rect().height();
    }
}

void Compare(QStringList& differences, const char* what, const QString& carried, const QString& chosen) {
    if (carried != chosen)
        differences << QStringLiteral("%1: carried '%2', chosen '%3'").arg(what, carried, chosen);
}

} // namespace

QList<PrintJob> ReceivedJobs() {
    QList<PrintJob> jobs;
    for (const QStringList& row : Jobs("all")) {
        PrintJob job;
        job.id = row[0].toInt();
        job.state = row[1];
        // The queue's name is the last part of its URI: one ending in "/printers/Trikolan_Test"
        // gives "Trikolan_Test".
        job.printer = row[2].section('/', -1);
        job.attributes = SavedAttributes(job.id);
        job.name = job.attributes.value("job-name");
        ReadDocument(job);
        jobs << job;
    }
    std::sort(jobs.begin(), jobs.end(), [](const PrintJob& a, const PrintJob& b) { return a.id < b.id; });
    return jobs;
}

bool AnyJobLeft() {
    return !Jobs("not-completed").isEmpty();
}

// An attribute the job lacks counts as an empty string, except for copies. With one copy chosen, a
// "Collate" value on the job is therefore a difference, while three collated copies need "true".
QString Differences(const PrintJob& job, const Chosen& chosen) {
    QStringList differences;
    const Attributes& carried = job.attributes;
    Compare(differences, "printer", job.printer, chosen.printer);
    Compare(differences, "media", carried.value("media"), chosen.media);
    Compare(differences, "sides", carried.value("sides"), chosen.sides);
    Compare(differences, "orientation", job.landscape ? "landscape" : "portrait",
            chosen.landscape ? "landscape" : "portrait");
    // A job that names no number of copies gets the printer's default, one.
    Compare(differences, "copies", carried.value("copies", "1"), QString::number(chosen.copies));
    // The order of copies only means something with more than one.
    Compare(differences, "collate", carried.value("Collate"),
            chosen.copies > 1 ? (chosen.collate ? "true" : "false") : QString());
    // Checks just the options that were chosen; others that the job carries are not reported.
    for (auto option = chosen.ownOptions.begin(); option != chosen.ownOptions.end(); ++option)
        Compare(differences, qPrintable(option.key()), carried.value(option.key()), option.value());
    return differences.join(QLatin1Char(10));
}

void PrintTest::init() {
    GuiTest::init();
    CountJobsFromHere();
}

// With 4 jobs counted before and 6 now, the last two are returned.
QList<PrintJob> PrintTest::NewJobs() const {
    return ReceivedJobs().mid(m_jobsBefore);
}

// Has to run after a queue is deleted, not before: with 5 jobs counted and 2 of them forgotten,
// one new job makes 4, and skipping 5 would leave none.
void PrintTest::CountJobsFromHere() {
    m_jobsBefore = ReceivedJobs().size();
}
