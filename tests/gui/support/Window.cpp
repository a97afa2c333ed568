/*
 * Opens a fresh main window before each test function, closes it afterwards, and gives the tests
 * access to it in between. The window lives in s_form: init fills it, cleanup empties it, and
 * form, field and Window read it, so they are of use only between those two. A test function
 * starts once the window is active and Qt and the X server agree on its place.
 */
#include "Window.h"

#include <QApplication>
#include <QDebug>
#include <QTest>
#include <QTimer>

#include <memory>

#include "Patience.h"
#include "Unit1.h"
#include "XServer.h"
#include "printing/loader/LoadedPrintDialog.h"
#include "program/Application.h"
#include "widgets/RichEdit.h"

namespace {

std::unique_ptr<TForm1> s_form;

QStringList VisibleTopLevels() {
    QStringList titles;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            titles << QString::fromLatin1(widget->metaObject()->className()) + " '" + widget->windowTitle() +
                          "'";
    return titles;
}

// Gives both views of the window's place, so that a failed wait shows which side lagged behind.
QString PlacesSeen(const QWidget& window) {
    return QString("Qt has the window at %1, the X server at %2")
        .arg(QDebug::toString(window.geometry()), QDebug::toString(xserver::Geometry(window.winId())));
}

} // namespace

bool Settled() {
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    return QTest::qWaitFor([&] { return ran; }, Patience());
}

EditField* Field(const TForm1& form, const QString& name) {
    return form.findChild<EditField*>(name);
}

std::array<CaptionedField, 5> CaptionedFields(const TForm1& form) {
    return {{{form.Label1, form.Edit1},
             {form.Label2, form.Edit2},
             {form.Label3, form.Edit3},
             {form.Label4, form.Edit4},
             {form.Label5, form.Edit5}}};
}

TForm1& GuiTest::form() {
    return *s_form;
}

EditField& GuiTest::field(const QString& name) {
    EditField* found = Field(form(), name);
    if (!found)
        qFatal("the window has no measure field %s", qPrintable(name));
    return *found;
}

void GuiTest::initTestCase() {
    trikolan::printing::LookForLibraryIn(TRIKOLAN_PRINTING_BUILD_FOLDER);
    trikolan::program::SetUpApplication(*qApp);
    // Each test function closes its main window; by default Qt would quit the application when the
    // last one goes.
    qApp->setQuitOnLastWindowClosed(false);
}

void GuiTest::init() {
    s_form = std::make_unique<TForm1>();
    trikolan::program::ShowMainWindow(*s_form);
    // Keys reach only the active window. The X focus in the message tells whether another window
    // kept it.
    if (!QTest::qWaitForWindowActive(s_form.get(), Patience()))
        QFAIL(qPrintable(
            QString("the main window never became active; the X input focus is on window %1, not %2")
                .arg(xserver::FocusedWindow())
                .arg(s_form->winId())));
    TRY_VERIFY2(xserver::KnowsItsPlace(*s_form), qPrintable(PlacesSeen(*s_form)));
}

void GuiTest::cleanup() {
    // The form goes first, so that the check below finds only windows that outlived it.
    s_form.reset();
    TRY_VERIFY2(VisibleTopLevels().isEmpty(), qPrintable("left open: " + VisibleTopLevels().join(", ")));
}

Window::Window()
    : form(s_form.get()) {}

QStringList Window::Lines() const {
    return form->RichEdit1->Lines().ToStringList();
}
