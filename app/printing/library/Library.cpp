/*
 * Builds the CUPS dialog on the heap; the parent widget never deletes it.
 */
#include "printing/library/Library.h"

#include "printing/library/Printer.h"

namespace trikolan::printing {

PrintDialog* Library::MakePrintDialog(QWidget* parent, SendAbandon& sends) {
    return new CupsPrintDialog(parent, sends);
}

} // namespace trikolan::printing
