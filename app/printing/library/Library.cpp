#include "printing/library/Library.h"

#include <type_traits>

#include "printing/library/Printer.h"

namespace trikolan::printing {

PrintDialog* Library::MakePrintDialog(QWidget* parent, SendAbandon& sends) {
    return new CupsPrintDialog(parent, sends);
}

static_assert(
    std::is_same_v<decltype(&Library::MakePrintDialog), PrintDialog* (Library::*)(QWidget*, SendAbandon&)>);

} // namespace trikolan::printing
