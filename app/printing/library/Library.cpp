// The entry of the printing library, which the window loads when it first prints.
#include <QtGlobal>

#include <type_traits>

#include "printing/library/Printer.h"

extern "C" Q_DECL_EXPORT trikolan::printing::PrintDialog*
trikolan_make_print_dialog(QWidget* parent, trikolan::printing::SendAbandon& sends) {
    return new trikolan::printing::CupsPrintDialog(parent, sends);
}

static_assert(std::is_same_v<decltype(&trikolan_make_print_dialog), trikolan::printing::MakePrintDialog>);
