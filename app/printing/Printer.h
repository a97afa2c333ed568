#pragma once

#include <QStringList>

#include <memory>

class QFont;
class QPrinter;
class QWidget;

// printing/: the printer and its dialog, the page drawing and the print system's
// connection; the window knows only this header.
namespace trikolan::printing {

// The program's one printer: the printer chosen last with its settings and number of
// copies.
class Printer {
public:
    Printer();
    ~Printer();

    // The printer confirmed last while the print system still has it, else the system's
    // default printer, with the copies confirmed last (one the first time). Throws
    // PrintError when there is no printer to be had or the print system does not answer.
    QPrinter& Current();

    // One job of the lines in the metric layout, in the given font's face, laid out from
    // the corner of the printable area in the chosen orientation. Throws PrintError unless
    // the print system took all of it.
    void PrintLines(const QStringList& lines, const QFont& areaFont);

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Asks for the printer to use, its settings and the number of copies; never for pages.
class PrintDialog {
public:
    PrintDialog(Printer& printer, QWidget* parent);

    // True when the user confirmed; the choices then hold for the printer. Throws
    // PrintError when the print system cannot take the confirmed choice.
    bool Execute();

    Printer& Target() { return m_printer; }

private:
    Printer& m_printer;
    QWidget* m_parent;
};

} // namespace trikolan::printing
