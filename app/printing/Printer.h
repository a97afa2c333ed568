#pragma once

#include <QStringList>

#include <memory>

#include "printing/Printing.h"

class QFont;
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

    void PrintLines(const QStringList& lines, const QFont& areaFont) override;

private:
    std::unique_ptr<QPrinter> m_printer;
    SendAbandon& m_sends;
};

// Qt's print dialog on that printer.
class CupsPrintDialog final : public PrintDialog {
public:
    CupsPrintDialog(QWidget* parent, SendAbandon& sends);

    bool Execute() override;
    Printer& Target() override { return m_printer; }

private:
    CupsPrinter m_printer;
    QWidget* m_parent;
};

} // namespace trikolan::printing
