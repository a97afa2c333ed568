/*
 * Reaches Qt's print dialog through the object names of its inner widgets and a private slot;
 * where a widget is not found, callers get null, false or an invalid layout.
 */
#include "printing/QtPrintParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>

namespace trikolan::printing::qtparts {

QWidget* PageRangeGroup(QPrintDialog& dialog) {
    return dialog.findChild<QGroupBox*>("gbPrintRange");
}

bool InterceptPrinterChoice(QPrintDialog& dialog, const PrinterChoice& choice) {
    auto* printers = dialog.findChild<QComboBox*>("printers");
    QWidget* printerPart = dialog.findChild<QWidget*>("QPrintWidget");
    // Disconnecting comes last, so a false return leaves Qt's own handling of the choice in place.
    if (!printers || !printerPart ||
        !QObject::disconnect(printers, SIGNAL(currentIndexChanged(int)), printerPart,
                             SLOT(_q_printerChanged(int))))
        return false;
    QObject::connect(
        printers, &QComboBox::currentIndexChanged, &dialog, [printers, printerPart, choice](int index) {
            // The closure holds index by reference, so choice must run it before returning;
            // without that call Qt's slot never hears of the new printer.
            choice(printers->itemText(index),
                   [&] { QMetaObject::invokeMethod(printerPart, "_q_printerChanged", Q_ARG(int, index)); });
        });
    return true;
}

QStringList DialogCupsOptions(QPrinter& printer) {
    constexpr auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    return printer.printEngine()->property(cupsOptions).toStringList();
}

QPageLayout ShownPage(QPrintDialog& dialog) {
    auto* sizes = dialog.findChild<QComboBox*>("pageSizeCombo");
    auto* landscape = dialog.findChild<QRadioButton*>("landscape");
    if (!sizes || !landscape)
        return {};
    // An entry without a QPageSize, or no entry, converts to an invalid size.
    const QPageSize paper = sizes->currentData().value<QPageSize>();
    if (!paper.isValid())
        return {};
    return {paper, landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()};
}

} // namespace trikolan::printing::qtparts
