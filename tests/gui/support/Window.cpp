#include "Window.h"

#include <QApplication>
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
    qApp->setQuitOnLastWindowClosed(false);
}

void GuiTest::init() {
    s_form = std::make_unique<TForm1>();
    Form1 = s_form.get();
    trikolan::program::ShowMainWindow(*s_form);
    QVERIFY(QTest::qWaitForWindowActive(s_form.get(), Patience()));
    TRY_VERIFY(xserver::KnowsItsPlace(*s_form));
}

void GuiTest::cleanup() {
    s_form.reset();
    Form1 = nullptr;
    TRY_COMPARE(VisibleTopLevels(), QStringList());
}

Window::Window()
    : form(s_form.get()) {}

QStringList Window::Lines() const {
    return form->RichEdit1->Lines().ToStringList();
}
