#pragma once

#include <QApplication>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <array>

#include "Patience.h"
#include "Unit1.h"
#include "widgets/EditField.h"
#include "widgets/RichEdit.h"

using trikolan::widgets::EditField;

// The measure field of the given name, "Edit1" to "Edit5"; null for any other name.
EditField* Field(const TForm1& form, const QString& name);

// The measure fields with their captions, in the order of their names.
struct CaptionedField {
    QLabel* caption;
    EditField* field;
};
std::array<CaptionedField, 5> CaptionedFields(const TForm1& form);

// The base of every window test: the application set up once, a fresh main window shown,
// active and known to Qt where the window manager put it before each test function (the
// test fails there if it never gets so far), and after each the check that no window of
// the test's was left open.
class GuiTest : public QObject {
    Q_OBJECT

protected:
    // The main window opened for the running test function.
    static TForm1& form();
    // Its measure field of the given name; a name the form does not have ends the test.
    static EditField& field(const QString& name);

protected slots:
    void initTestCase();
    void init();
    void cleanup();
};

// Where a click on one of the window's controls lands: its centre, in the client area of
// the window, which has the same layout in every process.
template <typename Control> QPoint ClickPoint(Control* TForm1::*control) {
    const TForm1 layout;
    const QWidget* widget = layout.*control;
    return widget->mapTo(&layout, widget->rect().center());
}

// The main window the fixture opened for the running test.
struct Window {
    TForm1* form;

    Window();
    QStringList Lines() const;
};
