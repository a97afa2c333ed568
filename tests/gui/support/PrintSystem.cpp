#include "PrintSystem.h"

#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

#include "Patience.h"
#include "PdfPages.h"

namespace {

const char* const GetJobs = R"({
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id,job-name,copies,job-printer-uri,page-ranges,page-set,job-state
  STATUS successful-ok
  DISPLAY job-id
  DISPLAY job-name
  DISPLAY copies
  DISPLAY job-printer-uri
  DISPLAY page-ranges
  DISPLAY page-set
  DISPLAY job-state
}
)";

QString Document(int jobId) {
    const QString spool = qEnvironmentVariable("TRIKOLAN_CUPS_SPOOL");
    return QDir(spool).filePath(QStringLiteral("d%1-001").arg(jobId, 5, 10, QLatin1Char('0')));
}

} // namespace

QList<PrintJob> ReceivedJobs() {
    QTemporaryFile request;
    if (!request.open())
        return {};
    request.write(GetJobs);
    request.flush();
    QProcess ipptool;
    ipptool.start("ipptool", {"-c", qEnvironmentVariable("TRIKOLAN_CUPS_SERVER_URI"), request.fileName()});
    ipptool.waitForFinished(Patience());
    QList<PrintJob> jobs;
    const QStringList rows =
        QString::fromUtf8(ipptool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& row : rows.mid(1)) { // after the header
        const QStringList cells = row.split(',');
        if (cells.size() != 7) {
            qWarning() << "unexpected job row" << row;
            continue;
        }
        PrintJob job;
        job.id = cells[0].toInt();
        job.name = cells[1];
        // A job that names no number of copies gets the printer's default, one.
        job.copies = cells[2].isEmpty() ? 1 : cells[2].toInt();
        job.printer = cells[3].section('/', -1);
        job.pageRanges = cells[4];
        job.pageSet = cells[5];
        job.state = cells[6];
        job.document = Document(job.id);
        job.pages = QFile::exists(job.document) ? int(ReadPdfPages(job.document).size()) : -1;
        jobs << job;
    }
    return jobs;
}

void PrintTest::init() {
    GuiTest::init();
    CountJobsFromHere();
}

QList<PrintJob> PrintTest::NewJobs() const {
    return ReceivedJobs().mid(m_jobsBefore);
}

void PrintTest::CountJobsFromHere() {
    m_jobsBefore = ReceivedJobs().size();
}
