#pragma once

#include <QString>

#include <exception>
#include <utility>

// The program's two kinds of box, both application-modal dialogs of the active window,
// centred on the screen, captioned with the application title, their text shown as
// plain text and wrapped at half the screen width.
namespace trikolan::platform {

inline const QString ApplicationTitle = QStringLiteral("Trikolan");

// A warning: no icon, one OK button that Enter and Escape press too.
void ShowMessage(const QString& text);

// What the application does with an error that ends an event handler: the error box with
// the error icon and the message, a full stop appended when its last character sorts
// after one.
void ShowException(const std::exception& error);

// Where an event enters the program's handlers: an error ends the handler here and is
// reported, so that no exception unwinds through Qt's own frames.
template <typename Handler> void RunHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

} // namespace trikolan::platform
