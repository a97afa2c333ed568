#pragma once

#include <QObject>
#include <QPageLayout>
#include <QPointer>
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

// Opens the dialog's page set-up on the number of pages per sheet that `pages` gives when it
// is first shown. Qt makes a page set-up for each printer chosen, when the user first asks
// for its properties or else on confirmation.
class PagesPerSheetStart final : public QObject {
public:
    PagesPerSheetStart(QPrintDialog& dialog, std::function<int()> pages);

    // Whether the user was shown the page set-up that the dialog has now.
    bool Shown() const { return !m_shown.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<int()> m_pages;
    QPointer<QObject> m_shown;
};

// Puts one of the printer's own settings among those the dialog made.
void SetDialogCupsOption(QPrinter& printer, const QString& option, const QString& value);

// The paper and orientation that the dialog's page set-up shows, with no margins; not
// valid when the dialog has no page set-up or shows a paper of the user's own size.
QPageLayout ShownPage(QPrintDialog& dialog);

} // namespace trikolan::printing::qtparts
