#include "accessibility/OwnInterface.h"

#include <QAccessible>
#include <QHash>
#include <QObject>

namespace trikolan::accessibility {

namespace {

QHash<const QObject*, InterfaceMaker>& Makers() {
    static QHash<const QObject*, InterfaceMaker> makers;
    return makers;
}

// The interface the factory made last, to tell it from one made before.
QAccessibleInterface* lastMade = nullptr;

// Qt asks the factories for each class of the object, the most derived first: the first
// question for an object of ours is answered.
QAccessibleInterface* MadeByUs(const QString& /*className*/, QObject* object) {
    const auto found = Makers().constFind(object);
    if (found == Makers().cend())
        return nullptr;
    lastMade = found.value()(*object);
    return lastMade;
}

} // namespace

void GiveOwnInterface(QObject& object, InterfaceMaker make) {
    static const bool installed = (QAccessible::installFactory(MadeByUs), true);
    Q_UNUSED(installed);
    Makers().insert(&object, make);
    QObject::connect(&object, &QObject::destroyed, [gone = &object] { Makers().remove(gone); });
    // Qt keeps the interface it made first for as long as the object lives.
    lastMade = nullptr;
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(&object);
    if (current && current != lastMade)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

} // namespace trikolan::accessibility
