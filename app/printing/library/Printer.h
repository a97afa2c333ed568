#pragma once

#include <QPointer>
#include <QStringList>

#include <memory>

#include "printing/Printing.h"
#include "printing/library/PrintSpooler.h"

class QFont;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace trikolan::printing {

// The printer as Qt's print support knows it; its jobs go to the print system through
// the spooler, until its sends are abandoned.
class CupsPrinter final : public Printer {
public:
    explicit CupsPrinter(SendAbandon& sends);
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // The printer confirmed last while the print system still has it, else the system's
    // default printer, with the copies confirmed last (one the first time). Throws
    // PrintError when there is no printer to be had or the print system does not answer.
    QPrinter& Current();

    // The printer the user picks in the dialog, which the print system has: its preset's
    // saved settings become the dialog's and the job's.
    void Choose(PrintSpooler& spooler, const QString& name);

    // The connection on which the print system was last found to have the printer, for the
    // next job to go out on.
    void KeepForTheJob(std::unique_ptr<PrintSpooler> spooler);

    void PrintLines(const QStringList& lines, const QFont& areaFont) override;

    // The pages per sheet where the dialog opens for the printer.
    int PagesPerSheet() const;

private:
    void Remember(PrintSpooler& spooler, const QString& name);

    // What the user saved for a printer, looked up as the dialog opens on it or it is
    // chosen, so that OK has no look-up of its own to wait for.
    struct SavedChoice {
        QString printer;
        JobOptions options;
    };

    std::unique_ptr<QPrinter> m_printer;
    SavedChoice m_saved;
    std::unique_ptr<PrintSpooler> m_forTheJob;
    SendAbandon& m_sends;
};

// Qt's print dialog on that printer.
class CupsPrintDialog final : public PrintDialog {
public:
    CupsPrintDialog(QWidget* parent, SendAbandon& sends);
    ~CupsPrintDialog() override;
    CupsPrintDialog(const CupsPrintDialog&) = delete;
    CupsPrintDialog& operator=(const CupsPrintDialog&) = delete;

    bool Execute() override;
    Printer& Target() override { return m_printer; }

private:
    CupsPrinter m_printer;
    QWidget* m_parent;
    QPointer<QPrintDialog> m_takenDown;
};

} // namespace trikolan::printing
