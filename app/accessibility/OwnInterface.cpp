#include "accessibility/OwnInterface.h"

#include <QAccessible>
#include <QHash>
#include <QWidget>

namespace trikolan::accessibility {

namespace {

QHash<const QObject*, InterfaceMaker>& Makers() {
    static QHash<const QObject*, InterfaceMaker> makers;
    return makers;
}

// The interface the factory made last, to tell it from one made before.
QAccessibleInterface* lastMade = nullptr;

// Qt asks the factories for each class of the object, the most derived first: the first
// question for a widget of ours is answered.
QAccessibleInterface* MadeByUs(const QString& /*className*/, QObject* object) {
    const auto found = Makers().constFind(object);
    if (found == Makers().cend())
        return nullptr;
    lastMade = found.value()(*static_cast<QWidget*>(object));
    return lastMade;
}

} // namespace

void GiveOwnInterface(QWidget& widget, InterfaceMaker make) {
    static const bool installed = (QAccessible::installFactory(MadeByUs), true);
    Q_UNUSED(installed);
    Makers().insert(&widget, make);
    QObject::connect(&widget, &QObject::destroyed, [object = &widget] { Makers().remove(object); });
    // Qt keeps the interface it made first for as long as the object lives.
    lastMade = nullptr;
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(&widget);
    if (current && current != lastMade)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

} // namespace trikolan::accessibility
