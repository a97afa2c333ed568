#pragma once

#include <memory>

#include "printing/Printing.h"

namespace trikolan::printing {

// The print dialog of the printing library, which is loaded the first time the dialog is
// used and stays loaded. Looked for only where the program installs it. Throws PrintError
// when the library is missing or damaged, and says why on standard error; the next use
// tries again.
class LoadedPrintDialog final : public PrintDialog {
public:
    explicit LoadedPrintDialog(QWidget* parent);
    ~LoadedPrintDialog() override;
    LoadedPrintDialog(const LoadedPrintDialog&) = delete;
    LoadedPrintDialog& operator=(const LoadedPrintDialog&) = delete;

    bool Execute() override;
    Printer& Target() override;

private:
    PrintDialog& Loaded();

    QWidget* m_parent;
    std::unique_ptr<PrintDialog> m_dialog;
};

// For a program that runs from elsewhere than the program's folder, such as a test: the
// folder to look for the library in instead.
void LookForLibraryIn(const QString& folder);

// Cuts short the document that the loaded library's printer is sending, which cancels its
// job, and sends no other; from a signal handler too.
void AbandonSends() noexcept;

} // namespace trikolan::printing
