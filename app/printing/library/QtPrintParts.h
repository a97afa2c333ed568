#pragma once

#include <QStringList>

#include <functional>

class QPrintDialog;
class QPrinter;
class QWidget;

// The parts of Qt's print dialog and print engine that Qt offers no public way to, reached
// by the names Qt 6 gives them. Each comes back empty when Qt no longer has it; a test
// checks every one against the Qt in use.
namespace trikolan::printing::qtparts {

// The page range group that the dialog shows with CUPS even when page ranges are off.
QWidget* PageRangeGroup(QPrintDialog& dialog);

// Takes the dialog's own handler of a new printer choice off its list of printers and
// puts the given one in its place, which gets the chosen printer's name and Qt's handler
// to run for it. False, with nothing changed, when the dialog lacks either.
using PrinterChoice = std::function<void(const QString& name, const std::function<void()>& takeIt)>;
bool InterceptPrinterChoice(QPrintDialog& dialog, const PrinterChoice& choice);

// The printer's own settings made in the dialog, as the dialog hands them to the print
// engine: name, value, name, value.
QStringList DialogCupsOptions(QPrinter& printer);

} // namespace trikolan::printing::qtparts
