#pragma once

class QAccessibleInterface;
class QObject;

namespace trikolan::accessibility {

using InterfaceMaker = QAccessibleInterface* (*)(QObject& object);

// Screen readers learn of `object` through the interface `make` builds, from now on and in
// place of one Qt may have made for it already, until the object is destroyed.
void GiveOwnInterface(QObject& object, InterfaceMaker make);

} // namespace trikolan::accessibility
