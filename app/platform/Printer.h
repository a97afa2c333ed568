#pragma once

#include <memory>
#include <stdexcept>

class QFont;
class QPrinter;
class QWidget;

namespace trikolan::platform {

class RichEditLines;

// A failure of the printing layer, reported like every error that ends a handler.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's one printer: the printer chosen last, its settings and number of copies,
// and the job while one is open.
class Printer {
public:
    Printer();
    // A printer set up beforehand, such as a PDF file.
    explicit Printer(std::unique_ptr<QPrinter> printer);
    ~Printer();

    // The system's default printer with one copy the first time; after that whatever the
    // print dialog confirmed. Throws PrintError when there is no printer to be had.
    QPrinter& Current();

    // One job of the lines in the metric layout, in the given font's face at a cell height
    // of 3.5 mm; a line that does not fit below the last one starts a new page.
    void PrintLines(const RichEditLines& lines, const QFont& areaFont);

private:
    std::unique_ptr<QPrinter> m_printer;
    bool m_jobOpen = false;
};

// Asks for the printer to use, its settings and the number of copies.
class PrintDialog {
public:
    PrintDialog(Printer& printer, QWidget* parent);

    // True when the user confirmed; the choices then hold for the printer.
    bool Execute();

    Printer& Target() { return m_printer; }

private:
    Printer& m_printer;
    QWidget* m_parent;
};

} // namespace trikolan::platform
