// 3,000 actions of a user on a shown window, most of them pastes, some refused, with undo,
// typing, leaving fields and "Berechnen"; every box is answered. Prints the resident memory
// after the first 100 actions and after the last, and fails when the end lies more than 10 %
// above the first figure. Run on an X server: tests/support/with-x.sh build/default/bench/soak
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "Unit1.h"
#include "program/Application.h"
#include "widgets/EditField.h"
#include "widgets/FieldTextBound.h"
#include "widgets/QtEditParts.h"

using trikolan::widgets::EditField;
using trikolan::widgets::LongestFieldText;

namespace {

constexpr int Actions = 3000;
constexpr int Settling = 100;

double ResidentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long size = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A measure text of a length that changes from action to action, up to the bound.
QString Measure(int action, qsizetype longest = LongestFieldText) {
    const qsizetype length = 2 + (qsizetype(action) * 7919) % (longest - 1);
    return QString(length - 2, '0') + "22";
}

void PasteWithKeys(EditField& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

void PasteWithMiddleButton(EditField& field, const QString& text) {
    QApplication::clipboard()->setText(text, QClipboard::Selection);
    QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(3, 10));
}

void PasteFromMenu(EditField& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(3, 10), field.mapToGlobal(QPoint(3, 10)));
    QApplication::sendEvent(&field, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        if (trikolan::widgets::qtparts::IsPaste(*action))
            action->trigger();
    menu->close();
}

// Digits typed faster than the window takes them, as a held key or a typing program sends
// them, past the bound.
void TypeBurst(EditField& field, int keys) {
    for (int i = 0; i < keys; ++i) {
        const QString digit(QChar('0' + i % 10));
        QApplication::postEvent(&field,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + i % 10, Qt::NoModifier, digit));
        QApplication::postEvent(&field,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_0 + i % 10, Qt::NoModifier, digit));
    }
}

// One action of the cycle, on the field it falls to.
void Act(TForm1& form, int action) {
    const std::array<EditField*, 5> fields{form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5};
    EditField& field = *fields[static_cast<std::size_t>(action / 11) % fields.size()];
    switch (action % 11) {
    case 0:
        field.setFocus(Qt::TabFocusReason);
        PasteWithKeys(field, Measure(action));
        break;
    case 1: // refused
        PasteWithKeys(field, Measure(action, 4 * LongestFieldText) + QString(LongestFieldText, '0'));
        break;
    case 2:
        PasteWithMiddleButton(field, Measure(action, 100));
        break;
    case 3:
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        break;
    case 4:
        QTest::keyClicks(&field, "12");
        break;
    case 5:
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        PasteFromMenu(field, Measure(action));
        break;
    case 6:
        form.Button1->click();
        break;
    case 7:
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        PasteWithKeys(field, QString(LongestFieldText - 2, '0') + "22");
        break;
    case 8:
        QTest::keyClick(&field, Qt::Key_Backspace);
        break;
    case 9:
        TypeBurst(field, 200 + action % 300);
        break;
    default: // leaves the field, with its range check
        QTest::keyClick(&field, Qt::Key_Tab);
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    trikolan::program::SetUpApplication(application);
    application.setQuitOnLastWindowClosed(false);
    TForm1 form;
    trikolan::program::ShowMainWindow(form);
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    // Every box is answered as soon as it is open; one over another is a fault.
    QTimer answerer;
    int mostBoxesAtOnce = 0;
    QObject::connect(&answerer, &QTimer::timeout, [&mostBoxesAtOnce] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto boxes = std::count_if(windows.begin(), windows.end(), [](const QWidget* window) {
            return qobject_cast<const QMessageBox*>(window) && window->isVisible();
        });
        mostBoxesAtOnce = std::max(mostBoxesAtOnce, int(boxes));
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    answerer.start(5);

    double settled = 0;
    for (int action = 0; action < Actions; ++action) {
        Act(form, action);
        QTest::qWait(1);
        if (action + 1 == Settling)
            settled = ResidentMegabytes();
    }
    const double end = ResidentMegabytes();
    std::printf("resident memory after %d actions: %.1f MB, after %d: %.1f MB (%+.1f %%)\n", Settling,
                settled, Actions, end, 100.0 * (end - settled) / settled);
    std::printf("most boxes open at once: %d\n", mostBoxesAtOnce);
    return end <= 1.1 * settled && mostBoxesAtOnce <= 1 ? 0 : 1;
}
