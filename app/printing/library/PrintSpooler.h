#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

#include "printing/SendAbandon.h"

namespace trikolan::printing {

// Job attributes as the print system spells them, such as ("copies", "3").
using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// The print system on a connection of its own, on which every wait for the scheduler has
// a time limit: a scheduler that does not answer is reported instead of waited for.
// Every failure throws PrintError.
class PrintSpooler {
public:
    PrintSpooler();
    ~PrintSpooler();
    PrintSpooler(const PrintSpooler&) = delete;
    PrintSpooler& operator=(const PrintSpooler&) = delete;

    // The system's default printer, or the user's preset for one ("printer/preset"); empty
    // when there is none.
    QString DefaultPrinter();

    // Whether the scheduler has the printer; a preset counts as its printer.
    bool HasPrinter(const QString& name);

    // Throws, with the print system's reason, unless the printer exists.
    void RequirePrinter(const QString& name);

    // What the user saved for the printer, or for one of its presets ("printer/preset").
    JobOptions SavedOptions(const QString& name);

    // One job on the printer of the document that `document` draws (a PDF), with the given
    // options (later ones win); returns only when the scheduler has taken all of it. A job
    // whose send is abandoned is cancelled, and the abandon reported as a failure.
    void Submit(const QString& name, const std::function<QByteArray()>& document, const JobOptions& options,
                SendAbandon& sends);

    // Cancels a job of the printer as far as the print system can be reached; never throws.
    static void CancelJob(const QString& name, int job);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace trikolan::printing
