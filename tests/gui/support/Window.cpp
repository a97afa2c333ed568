#include "Window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

#include "Patience.h"
#include "Unit1.h"
#include "XServer.h"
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

} // namespace

bool Settled() {
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    return QTest::qWaitFor([&] { return ran; }, Patience());
}

void GuiTest::initTestCase() {
    QCoreApplication::addLibraryPath(TRIKOLAN_PRINTING_BUILD_FOLDER);
    trikolan::program::SetUpApplication(*qApp);
    qApp->setQuitOnLastWindowClosed(false);
}

void GuiTest::init() {
    s_form = std::make_unique<TForm1>();
    trikolan::program::ShowMainWindow(*s_form);
    QVERIFY(QTest::qWaitForWindowActive(s_form.get(), Patience()));
    TRY_VERIFY(xserver::KnowsItsPlace(*s_form));
}

void GuiTest::cleanup() {
    s_form.reset();
    TRY_COMPARE(VisibleTopLevels(), QStringList());
}

Window::Window()
    : form(s_form.get()) {}

QStringList Window::Lines() const {
    return form->RichEdit1->Lines().ToStringList();
}
