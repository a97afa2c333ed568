#pragma once

#include <QObject>
#include <QtPlugin>

#include "printing/Printing.h"

namespace trikolan::printing {

// The printing plug-in's entry, which the window loads when it first prints.
class Library final : public QObject, public PrintingLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRIKOLAN_PRINTING_LIBRARY_IID)
    Q_INTERFACES(trikolan::printing::PrintingLibrary)

public:
    PrintDialog* MakePrintDialog(QWidget* parent, SendAbandon& sends) override;
};

} // namespace trikolan::printing
