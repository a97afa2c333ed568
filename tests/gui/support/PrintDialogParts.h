#pragma once

#include <QComboBox>
#include <QPrintDialog>
#include <QProcess>
#include <QSpinBox>
#include <QTest>

#include "Patience.h"
#include "Unit1.h"

// The parts of Qt's print dialog that a user works with, found by Qt's own object names.
inline QSpinBox* Copies(QPrintDialog& dialog) {
    return dialog.findChild<QSpinBox*>("copies");
}

inline QComboBox* Printers(QPrintDialog& dialog) {
    return dialog.findChild<QComboBox*>("printers");
}

inline void ChoosePrinter(QPrintDialog& dialog, const QString& name) {
    QComboBox* printers = Printers(dialog);
    printers->setCurrentIndex(printers->findText(name));
}

inline void Print(TForm1& form) {
    QTest::mouseClick(form.Button2, Qt::LeftButton);
}

// Runs a CUPS administration command against the test scheduler; true when it succeeded.
inline bool Administer(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(Patience()) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

inline bool AddRawQueue(const QString& name) {
    return Administer("lpadmin", {"-p", name, "-E", "-v", "file:///dev/null", "-m", "raw"});
}

inline bool DeleteQueue(const QString& name) {
    return Administer("lpadmin", {"-x", name});
}
