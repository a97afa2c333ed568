/*
 * Reaches the widgets of Qt's print dialog by object name and the print engine by property key. A
 * look-up that finds nothing yields null, false or an invalid layout, which callers have to check
 * for. The functions keep no state of their own; PagesPerSheetStart does, following the dialog's
 * widgets as an event filter and remembering which one it has already set up.
 */
#include "printing/library/QtPrintParts.h"

#include <QChildEvent>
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
    // The disconnect comes last because it alone changes the dialog: a missing widget returns
    // before it.
    if (!printers || !printerPart ||
        !QObject::disconnect(printers, SIGNAL(currentIndexChanged(int)), printerPart,
                             SLOT(_q_printerChanged(int))))
        return false;
    QObject::connect(
        printers, &QComboBox::currentIndexChanged, &dialog, [printers, printerPart, choice](int index) {
            // The inner callable holds index by reference, so it may only run before choice
            // returns, not be stored for later.
            choice(printers->itemText(index),
                   [&] { QMetaObject::invokeMethod(printerPart, "_q_printerChanged", Q_ARG(int, index)); });
        });
    return true;
}

namespace {

constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

QStringList DialogCupsOptions(QPrinter& printer) {
    return printer.printEngine()->property(CupsOptions).toStringList();
}

void SetDialogCupsOption(QPrinter& printer, const QString& option, const QString& value) {
    QStringList options = DialogCupsOptions(printer);
    const qsizetype at = options.indexOf(option);
    // Only an even position is a name. In [a, b], setting b finds position 1, a value, so b and
    // its value are appended as a new pair.
    if (at >= 0 && at % 2 == 0 && at + 1 < options.size())
        options[at + 1] = value;
    else
        options << option << value;
    printer.printEngine()->setProperty(CupsOptions, options);
}

PagesPerSheetStart::PagesPerSheetStart(QPrintDialog& dialog, std::function<int()> pages)
    : QObject(&dialog)
    , m_pages(std::move(pages)) {
    dialog.installEventFilter(this);
    // ChildAdded tells only of later children, so a part that already exists needs the filter
    // installed directly.
    if (QWidget* printerPart = dialog.findChild<QWidget*>("QPrintWidget"))
        printerPart->installEventFilter(this);
}

bool PagesPerSheetStart::eventFilter(QObject* watched, QEvent* event) {
    // A child is told of before it is made: the properties are among them.
    if (event->type() == QEvent::ChildAdded) {
        if (QObject* added = static_cast<QChildEvent*>(event)->child(); added->isWidgetType())
            added->installEventFilter(this);
    } else if (event->type() == QEvent::Show && watched != m_shown && watched != parent()) {
        if (auto* perSheet = watched->findChild<QComboBox*>("pagesPerSheetCombo")) {
            // Showing the same widget again then leaves the user's own choice alone, while a new
            // one is set up afresh.
            m_shown = watched;
            const QString pages = QString::number(m_pages());
            // The first word is compared whole, so 1 does not match an entry for 16; without a
            // match the selection stays.
            for (int i = 0; i < perSheet->count(); ++i)
                if (perSheet->itemText(i).section(' ', 0, 0) == pages)
                    perSheet->setCurrentIndex(i);
        }
    }
    return QObject::eventFilter(watched, event);
}

QPageLayout ShownPage(QPrintDialog& dialog) {
    auto* sizes = dialog.findChild<QComboBox*>("pageSizeCombo");
    auto* landscape = dialog.findChild<QRadioButton*>("landscape");
    if (!sizes || !landscape)
        return {};
    const QPageSize paper = sizes->currentData().value<QPageSize>();
    if (!paper.isValid())
        return {};
    return {paper, landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()};
}

} // namespace trikolan::printing::qtparts
