#include "printing/library/QtPrintParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

namespace trikolan::printing::qtparts {

QWidget* PageRangeGroup(QPrintDialog& dialog) {
    return dialog.findChild<QGroupBox*>("gbPrintRange");
}

bool InterceptPrinterChoice(QPrintDialog& dialog, const PrinterChoice& choice) {
    auto* printers = dialog.findChild<QComboBox*>("printers");
    QWidget* printerPart = dialog.findChild<QWidget*>("QPrintWidget");
    if (!printers || !printerPart ||
        !QObject::disconnect(printers, SIGNAL(currentIndexChanged(int)), printerPart,
                             SLOT(_q_printerChanged(int))))
        return false;
    QObject::connect(
        printers, &QComboBox::currentIndexChanged, &dialog, [printers, printerPart, choice](int index) {
            choice(printers->itemText(index),
                   [&] { QMetaObject::invokeMethod(printerPart, "_q_printerChanged", Q_ARG(int, index)); });
        });
    return true;
}

QStringList DialogCupsOptions(QPrinter& printer) {
    constexpr auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    return printer.printEngine()->property(cupsOptions).toStringList();
}

} // namespace trikolan::printing::qtparts
