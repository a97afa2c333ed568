#pragma once

#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "Patience.h"
#include "Unit1.h"
#include "widgets/RichEdit.h"

// The base of every window test: the application set up once, a fresh main window shown,
// active and known to Qt where the window manager put it before each test function (the
// test fails there if it never gets so far), and after each the check that no window of
// the test's was left open.
class GuiTest : public QObject {
    Q_OBJECT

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
