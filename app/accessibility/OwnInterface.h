#pragma once

class QAccessibleInterface;
class QWidget;

namespace trikolan::accessibility {

using InterfaceMaker = QAccessibleInterface* (*)(QWidget& widget);

// Screen readers learn of `widget` through the interface `make` builds, from now on and in
// place of one Qt may have made for it already, until the widget is destroyed.
void GiveOwnInterface(QWidget& widget, InterfaceMaker make);

} // namespace trikolan::accessibility
