// The printing library's entry, which the window loads when it first prints.
#include <QObject>
#include <QtPlugin>

#include <type_traits>

#include "printing/library/Printer.h"

namespace trikolan::printing {

class Library final : public QObject, public PrintingLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRIKOLAN_PRINTING_LIBRARY_IID)
    Q_INTERFACES(trikolan::printing::PrintingLibrary)

public:
    PrintDialog* MakePrintDialog(QWidget* parent, SendAbandon& sends) override {
        return new CupsPrintDialog(parent, sends);
    }
};

static_assert(
    std::is_same_v<decltype(&Library::MakePrintDialog), PrintDialog* (Library::*)(QWidget*, SendAbandon&)>);

} // namespace trikolan::printing

#include "Library.moc"
