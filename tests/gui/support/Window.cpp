#include "Window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

#include "Patience.h"
#include "Unit1.h"
#include "platform/Application.h"
#include "platform/RichEdit.h"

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
    trikolan::platform::SetUpApplication(*qApp);
    qApp->setQuitOnLastWindowClosed(false);
}

void GuiTest::init() {
    s_form = std::make_unique<TForm1>();
    Form1 = s_form.get();
    trikolan::platform::ShowMainWindow(*s_form);
    QVERIFY(QTest::qWaitForWindowActive(s_form.get(), Patience()));
}

void GuiTest::cleanup() {
    s_form.reset();
    Form1 = nullptr;
    TRY_COMPARE(VisibleTopLevels(), QStringList());
}

Window::Window()
    : form(s_form.get()) {}

QStringList Window::Lines() const {
    QStringList lines;
    const auto& list = form->RichEdit1->Lines();
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}
