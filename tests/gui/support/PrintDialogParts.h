#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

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

// Opens the lower half of the dialog, "Einstellungen >>".
inline void ShowSettings(QPrintDialog& dialog) {
    for (QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        if (button->text().contains(">>"))
            button->click();
}

// Chooses printing on one side, or on both turning at the long or the short edge.
inline void ChooseSides(QPrintDialog& dialog, const QString& sides) {
    const char* radio = sides == "two-sided-long-edge"    ? "duplexLong"
                        : sides == "two-sided-short-edge" ? "duplexShort"
                                                          : "noDuplex";
    dialog.findChild<QRadioButton*>(radio)->click();
}

inline QCheckBox* Collate(QPrintDialog& dialog) {
    return dialog.findChild<QCheckBox*>("collate");
}

// Acts in the printer's own dialog under "Eigenschaften" and confirms it.
inline void InProperties(QPrintDialog& dialog, const std::function<void(QDialog&)>& act) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!properties || properties == &dialog || !properties->isVisible())
            return;
        poll.stop();
        act(*properties);
        properties->accept();
    });
    poll.start(20);
    dialog.findChild<QPushButton*>("properties")->click();
}

// Chooses one of the printer's own settings by the text of its choice; false when the
// printer offers no such choice.
inline bool ChooseOwnSetting(QDialog& properties, const QString& choice) {
    for (QComboBox* box : properties.findChildren<QComboBox*>()) {
        const int index = box->findText(choice);
        if (index >= 0) {
            box->setCurrentIndex(index);
            return true;
        }
    }
    return false;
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
