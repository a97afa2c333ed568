#pragma once

#include <QString>

class QWidget;

// boxes/: the program's two kinds of box, both application-modal dialogs of the active
// window, centred on the screen, captioned with the application title, their text shown
// as plain text and wrapped at half the screen width.
namespace trikolan::boxes {

// A warning: no icon, one OK button that Enter and Escape press too. The window gives its
// focus to focusAfterwards, when one is named, as it is active again once the box has gone.
void ShowMessage(const QString& text, QWidget* focusAfterwards = nullptr);

// What the application shows for an error that ends an event handler: the error box with
// the error icon and the error's text, a full stop appended when its last character sorts
// after one.
void ShowError(const QString& text);

} // namespace trikolan::boxes
