#include "printing/loader/LoadedPrintDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "printing/PrintError.h"

namespace trikolan::printing {

namespace {

// Made before any code runs, so that a signal handler may find it whenever it comes.
constinit SendAbandon s_sends;

// The folders to look in: the one the library is installed to, relative to the program's
// own folder, then Qt's library paths.
QStringList LibraryFolders() {
    return QStringList{QDir(QCoreApplication::applicationDirPath()).filePath(TRIKOLAN_PRINTING_FOLDER)} +
           QCoreApplication::libraryPaths();
}

MakePrintDialog LoadedMaker() {
    for (const QString& folder : LibraryFolders()) {
        QLibrary library(QDir(folder).filePath(TRIKOLAN_PRINTING_LIBRARY));
        if (library.load())
            return reinterpret_cast<MakePrintDialog>(library.resolve(MakePrintDialogName));
    }
    return nullptr;
}

} // namespace

LoadedPrintDialog::LoadedPrintDialog(QWidget* parent)
    : m_parent(parent) {}

LoadedPrintDialog::~LoadedPrintDialog() = default;

bool LoadedPrintDialog::Execute() {
    return Loaded().Execute();
}

Printer& LoadedPrintDialog::Target() {
    return Loaded().Target();
}

PrintDialog& LoadedPrintDialog::Loaded() {
    if (!m_dialog) {
        static const MakePrintDialog make = LoadedMaker();
        if (!make)
            throw PrintError(PrinterUnavailable);
        m_dialog.reset(make(m_parent, s_sends));
    }
    return *m_dialog;
}

void AbandonSends() noexcept {
    s_sends.Abandon();
}

} // namespace trikolan::printing
