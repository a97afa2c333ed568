#pragma once

#include <QObject>
#include <QStringList>

#include "printing/SendAbandon.h"

class QFont;
class QWidget;

// printing/: the printer and its dialog, the page drawing and the print system's
// connection make up a plug-in of their own (library/) that the window loads the first
// time it prints (loader/), so that a start maps neither Qt's print support nor libcups;
// this header is what the two share.
namespace trikolan::printing {

// The program's one printer: the printer chosen last with its settings and number of
// copies.
class Printer {
public:
    virtual ~Printer() = default;

    // One job of the lines in the metric layout, in the given font's face, laid out from
    // the corner of the printable area in the chosen orientation. Throws PrintError unless
    // the print system took all of it.
    virtual void PrintLines(const QStringList& lines, const QFont& areaFont) = 0;
};

// Asks for the printer to use, its settings and the number of copies; never for pages.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;

    // True when the user confirmed; the choices then hold for the printer. Throws
    // PrintError when there is no printer to be had, the print system does not answer or
    // it cannot take the confirmed choice.
    virtual bool Execute() = 0;

    virtual Printer& Target() = 0;
};

// What the library offers: print dialogs, with their printers, for a parent window; the
// caller owns each. Its printers' sends end when the caller abandons `sends`, which
// outlives the dialog.
class PrintingLibrary {
public:
    virtual ~PrintingLibrary() = default;

    virtual PrintDialog* MakePrintDialog(QWidget* parent, SendAbandon& sends) = 0;
};

} // namespace trikolan::printing

// The version goes up with every change to the classes above, so that the program refuses
// a library built against others.
#define TRIKOLAN_PRINTING_LIBRARY_IID "org.trikolan.PrintingLibrary/1"
Q_DECLARE_INTERFACE(trikolan::printing::PrintingLibrary, TRIKOLAN_PRINTING_LIBRARY_IID)
