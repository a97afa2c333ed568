#include "printing/loader/LoadedPrintDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstdio>
#include <cstring>
#include <elf.h>
#include <stdexcept>

#include "printing/PrintError.h"

namespace trikolan::printing {

namespace {

const QString LibraryMissing = QStringLiteral(
    "Der Druckteil von Trikolan fehlt oder ist beschädigt. Bitte installieren Sie Trikolan neu.");

// Made before any code runs, so that a signal handler may find it whenever it comes.
constinit SendAbandon s_sends;

// Set only by programs that do not run from the program's folder.
QString& ChosenFolder() {
    static QString folder;
    return folder;
}

// The one place the library is looked for: the folder it is installed to, by its path from
// the program's own folder, which is the same in the build tree.
QString LibraryFile() {
    const QString folder =
        ChosenFolder().isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(TRIKOLAN_PRINTING_FOLDER)
            : ChosenFolder();
    return QDir(folder).filePath(TRIKOLAN_PRINTING_LIBRARY ".so");
}

class LoadFailure : public std::runtime_error {
public:
    explicit LoadFailure(const QString& reason)
        : std::runtime_error(reason.toStdString()) {}
};

template <typename Header> Header HeaderAt(const QByteArray& bytes, quint64 offset) {
    Header header;
    std::memcpy(&header, bytes.constData() + offset, sizeof header);
    return header;
}

bool Holds(const QByteArray& bytes, quint64 offset, quint64 size) {
    const auto length = static_cast<quint64>(bytes.size());
    return offset <= length && size <= length - offset;
}

// Every part that the ELF headers place in the file is in it: a file cut short would be
// mapped past its end, and the first touch there kills the program.
void RequireWholeElf(const QByteArray& bytes) {
    if (!Holds(bytes, 0, sizeof(Elf64_Ehdr)) || std::memcmp(bytes.constData(), ELFMAG, SELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64)
        throw LoadFailure(QStringLiteral("not a 64-bit ELF file"));
    const auto file = HeaderAt<Elf64_Ehdr>(bytes, 0);
    if (file.e_phentsize != sizeof(Elf64_Phdr) ||
        !Holds(bytes, file.e_phoff, quint64{file.e_phnum} * sizeof(Elf64_Phdr)) ||
        !Holds(bytes, file.e_shoff, quint64{file.e_shnum} * file.e_shentsize))
        throw LoadFailure(QStringLiteral("ELF headers beyond the end of the file"));
    for (quint16 i = 0; i < file.e_phnum; ++i) {
        const auto segment = HeaderAt<Elf64_Phdr>(bytes, file.e_phoff + i * sizeof(Elf64_Phdr));
        if (segment.p_type == PT_LOAD && !Holds(bytes, segment.p_offset, segment.p_filesz))
            throw LoadFailure(QStringLiteral("cut short: a segment ends beyond the end of the file"));
    }
}

void RequireWholeFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw LoadFailure(QStringLiteral("there is no such file"));
    if (!file.open(QIODevice::ReadOnly))
        throw LoadFailure(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LoadFailure(file.errorString());
    RequireWholeElf(bytes);
}

// The library's entry, once its file is whole and says it offers the interface of this
// program; none of its code runs before that. It stays loaded.
PrintingLibrary& LoadedLibrary() {
    const QString path = LibraryFile();
    RequireWholeFile(path);
    QPluginLoader loader(path);
    const QJsonObject description = loader.metaData();
    if (description.isEmpty())
        throw LoadFailure(loader.errorString());
    const QString offered = description.value(QLatin1String("IID")).toString();
    if (offered != QLatin1String(TRIKOLAN_PRINTING_LIBRARY_IID))
        throw LoadFailure(QStringLiteral("it offers \"%1\" where the program needs \"%2\"")
                              .arg(offered, QLatin1String(TRIKOLAN_PRINTING_LIBRARY_IID)));
    auto* library = qobject_cast<PrintingLibrary*>(loader.instance());
    if (!library)
        throw LoadFailure(loader.errorString());
    return *library;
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

// A failed load is tried again the next time, as the user may have put the program right.
PrintDialog& LoadedPrintDialog::Loaded() {
    if (!m_dialog) {
        try {
            m_dialog.reset(LoadedLibrary().MakePrintDialog(m_parent, s_sends));
        } catch (const LoadFailure& failure) {
            std::fprintf(stderr, "trikolan: the printing library %s cannot be loaded: %s\n",
                         LibraryFile().toLocal8Bit().constData(), failure.what());
            throw PrintError(LibraryMissing);
        }
    }
    return *m_dialog;
}

void LookForLibraryIn(const QString& folder) {
    ChosenFolder() = folder;
}

void AbandonSends() noexcept {
    s_sends.Abandon();
}

} // namespace trikolan::printing
