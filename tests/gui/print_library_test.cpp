/*
 * Checks what printing does when the separately loaded printing library is missing, damaged,
 * foreign or of another interface version. Each data row puts one such file into a temporary
 * folder, points the loader there and prints, expecting one critical box for the user and the
 * detailed reason on standard error. The same window then prints again with the file put right, so
 * the loader has to look anew after a failure. The folder to search outlives a row, so cleanup()
 * sets it back each time.
 */
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <functional>
#include <unistd.h>

#include "ModalAnswerer.h"
#include "PrintDialogParts.h"
#include "Window.h"
#include "printing/loader/LoadedPrintDialog.h"

namespace {

const QString LibraryName = QStringLiteral("trikolan-printing.so");

// What this process writes to its standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        // Standard error is redirected as a descriptor, so that writes bypassing stdio are caught
        // too. Text buffered earlier is flushed to its old target first.
        if (m_file.open()) {
            std::fflush(stderr);
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~StandardErrorCapture() { Restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QString Text() {
        Restore();
        // Writes through the duplicated descriptor moved the file offset that both share to the
        // end.
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void Restore() {
        if (m_saved < 0)
            return;
        // Flushed before switching back, or buffered text would miss the file.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    // An unreadable file gives the same empty bytes as an empty one, so a test library that was
    // not built shows up as a wrong reason in its row.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as failure. The file is closed on return, before the loader opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The printing library as built, cut to the given size; all of it when negative.
QByteArray BuiltLibrary(qsizetype size = -1) {
    const QByteArray whole = Contents(TRIKOLAN_PRINTING_LIBRARY_FILE);
    return size < 0 ? whole : whole.left(size);
}

} // namespace

// Run against a print system without printers: a printing library that loads reports that.
class PrintLibraryTest : public GuiTest {
    Q_OBJECT

private slots:

    void cleanup() {
        trikolan::printing::LookForLibraryIn(TRIKOLAN_PRINTING_BUILD_FOLDER);
        GuiTest::cleanup();
    }

    // What lies where the program looks for its printing library, and a part of the reason
    // the loader gives.
    void brokenLibraryIsReportedAndTriedAgain_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason"); // a pattern
        const qsizetype half = BuiltLibrary().size() / 2;
        QTest::newRow("missing") << false << QByteArray() << "no such file";
        QTest::newRow("empty") << true << QByteArray() << "not a 64-bit ELF file";
        QTest::newRow("cut to 4 KiB") << true << BuiltLibrary(4096) << "beyond the end of the file";
        QTest::newRow("cut to half") << true << BuiltLibrary(half) << "beyond the end of the file";
        QTest::newRow("foreign") << true << Contents(TRIKOLAN_FOREIGN_LIBRARY)
                                 << "kein Qt-Plugin|not a valid Qt plugin"; // Qt's own words
        QTest::newRow("another interface version")
            << true << Contents(TRIKOLAN_MISMATCHED_LIBRARY) << "org.trikolan.PrintingLibrary/0";
    }

    void brokenLibraryIsReportedAndTriedAgain() {
        QFETCH(bool, present);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString library = folder.filePath(LibraryName);
        if (present)
            QVERIFY(Write(library, contents));
        trikolan::printing::LookForLibraryIn(folder.path());
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        StandardErrorCapture errors;
        Print(*window.form);
        // Ends the capture, so the second attempt below writes to the real standard error again.
        const QString said = errors.Text();
        QCOMPARE(answerer.dialogsAnswered, 0);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, "Der Druckteil von Trikolan fehlt oder ist beschädigt. Bitte "
                                         "installieren Sie Trikolan neu.");
        QCOMPARE(answerer.boxes[0].caption, "Trikolan");
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(said.contains(library) && said.contains(QRegularExpression(reason)), qPrintable(said));
        // The failed attempt leaves the text as it was.
        QCOMPARE(window.form->RichEdit1->Lines().Count(), 41);

        // Put right, the library loads at the next "Drucken" and finds no printer.
        QFile::remove(library);
        QVERIFY(Write(library, BuiltLibrary()));
        Print(*window.form);
        // The boxes of both attempts add up.
        QCOMPARE(answerer.boxes.size(), 2);
        QCOMPARE(answerer.boxes[1].text, "Zur Zeit ist kein Standard-Drucker gewählt.");
    }
};

QTEST_MAIN(PrintLibraryTest)
#include "print_library_test.moc"
