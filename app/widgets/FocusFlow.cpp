#include "widgets/FocusFlow.h"

#include <QTimer>

#include <utility>

namespace trikolan::widgets {

FocusFlow& FocusFlow::Instance() {
    static FocusFlow flow;
    return flow;
}

void FocusFlow::EntryHeldUp(QWidget* target, Qt::FocusReason reason) {
    m_entryUnderWay = {target, reason};
}

// A box held the entry up: the control receives the focus with the window's activation
// once the box has gone.
Qt::FocusReason FocusFlow::EntryReason(const QWidget& receiver, Qt::FocusReason given) {
    if (m_entryUnderWay.target != &receiver)
        return given;
    const Entry entry = std::exchange(m_entryUnderWay, {});
    return IsWindowActivation(given) ? entry.reason : given;
}

void FocusFlow::GiveFocusAsBoxHides(QWidget* field) {
    if (field && !field->isActiveWindow())
        field->setFocus(Qt::OtherFocusReason);
}

void FocusFlow::ReturnFocus(QWidget& field) {
    QTimer::singleShot(0, &field, [this, &field] {
        m_returning = true;
        field.setFocus(Qt::OtherFocusReason);
        m_returning = false;
    });
}

} // namespace trikolan::widgets
