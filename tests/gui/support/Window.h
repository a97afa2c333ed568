#pragma once

#include <QApplication>
#include <QTest>

#include <memory>

#include "Unit1.h"
#include "platform/Application.h"
#include "platform/RichEdit.h"

// A freshly started main window, shown and active, for each test.
struct Window {
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

    Window() {
        Form1 = form.get();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    ~Window() { Form1 = nullptr; }

    QStringList Lines() const {
        QStringList lines;
        const auto& list = form->RichEdit1->Lines();
        for (int i = 0; i < list.Count(); ++i)
            lines << list.Strings(i);
        return lines;
    }
};

inline void SetUpTestApplication() {
    trikolan::platform::SetUpApplication(*qApp);
    qApp->setQuitOnLastWindowClosed(false);
}
