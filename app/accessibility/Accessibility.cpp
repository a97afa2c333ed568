/*
 * Corrects what Qt tells screen readers about windows, open menus and the focus. Three functions
 * install the corrections for the whole application: a factory for window interfaces, an own
 * interface for the application object, and an update handler that filters events. The two helpers
 * at the end work on single controls while a window is being built.
 */
#include "accessibility/Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include "accessibility/OwnInterface.h"

namespace trikolan::accessibility {

namespace {

// Qt asks again for the base classes of an object, so the name must match its own class. That
// class must derive directly from QWidget: TForm1 qualifies, a QLabel shown as a window does not.
// A null result leaves the choice to Qt.
QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Popups made directly from QWidget, a menu among them, keep Qt's own interface.
    const bool ownWindowClass = widget && widget->windowType() == Qt::Window &&
                                className == object->metaObject()->className() &&
                                object->metaObject()->superClass() == &QWidget::staticMetaObject;
    return ownWindowClass ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

// Open menus are numbered after Qt's own children: with two windows and one menu, the count is 3
// and the menu has index 2. The three overrides must keep to this numbering.
class ApplicationInterface : public QAccessibleApplication {
public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + static_cast<int>(OpenMenus().size());
    }

    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = OpenMenus();
        return index - windows < menus.size()
                   ? QAccessible::queryAccessibleInterface(menus.at(index - windows))
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0 || !child)
            return window;
        // An object that is no menu casts to null, which the list never holds, so the answer is
        // -1.
        const auto menu = OpenMenus().indexOf(qobject_cast<QMenu*>(child->object()));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(menu);
    }

private:
    // Collected anew at each call, so a menu's index can change as others open or close. Hidden
    // menus are also top-level widgets and must be left out.
    static QList<QMenu*> OpenMenus() {
        QList<QMenu*> menus;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible())
                menus.append(menu);
        }
        return menus;
    }
};

QAccessibleInterface* MakeApplicationInterface(QObject& /*application*/) {
    return new ApplicationInterface;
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
    // Without this the filter would end after the first event it passed on.
    QAccessible::installUpdateHandler(PassOnUnlessFocusNotHeld);
}

} // namespace

void AnnounceWindowsAsFrames() {
    QAccessible::installFactory(WindowInterface);
}

void ListOpenMenus() {
    GiveOwnInterface(*qApp, MakeApplicationInterface);
}

void AnnounceOnlyTheFocusHeld() {
    QAccessible::installUpdateHandler(PassOnUnlessFocusNotHeld);
}

QWidget* CaptionPanel(QGroupBox& box) {
    auto* panel = new QWidget(&box);
    // Taken once: the panel does not follow a later change of the box's size.
    panel->setGeometry(box.rect());
    return panel;
}

void LabelField(QLabel& caption, QWidget& field) {
    caption.setBuddy(&field);
}

} // namespace trikolan::accessibility
