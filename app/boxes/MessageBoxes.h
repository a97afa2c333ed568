#pragma once

#include <QString>

// boxes/: the program's two kinds of box, both application-modal dialogs of the active
// window, centred on the screen, captioned with the application title, their text shown
// as plain text and wrapped at half the screen width.
namespace trikolan::boxes {

// A warning: no icon, one OK button that Enter and Escape press too.
void ShowMessage(const QString& text);

// What the application shows for an error that ends an event handler: the error box with
// the error icon and the error's text, a full stop appended when its last character sorts
// after one.
void ShowError(const QString& text);

} // namespace trikolan::boxes
