#include "accessibility/Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>

namespace trikolan::accessibility {

namespace {

QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const bool ownWindowClass = widget && widget->isWindow() &&
                                className == object->metaObject()->className() &&
                                object->metaObject()->superClass() == &QWidget::staticMetaObject;
    return ownWindowClass ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

// A focus event on a whole control, not on an item within it, for a control that does not
// hold the focus.
bool AnnouncesFocusNotHeld(const QAccessibleEvent& event) {
    const auto* widget = qobject_cast<QWidget*>(event.object());
    return event.type() == QAccessible::Focus && event.child() < 0 && widget &&
           widget != QApplication::focusWidget();
}

void PassOnUnlessFocusNotHeld(QAccessibleEvent* event) {
    if (AnnouncesFocusNotHeld(*event))
        return;
    // Qt hands an event to the platform's bridge only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessFocusNotHeld);
}

} // namespace

void AnnounceWindowsAsFrames() {
    QAccessible::installFactory(WindowInterface);
}

void AnnounceOnlyTheFocusHeld() {
    QAccessible::installUpdateHandler(PassOnUnlessFocusNotHeld);
}

QWidget* CaptionPanel(QGroupBox& box) {
    auto* panel = new QWidget(&box);
    panel->setGeometry(box.rect());
    return panel;
}

void LabelField(QLabel& caption, QWidget& field) {
    caption.setBuddy(&field);
}

} // namespace trikolan::accessibility
