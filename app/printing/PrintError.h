#pragma once

#include <QString>

#include <stdexcept>

namespace trikolan::printing {

// A failure of the printing layer, reported like every error that ends a handler.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit PrintError(const QString& text)
        : std::runtime_error(text.toStdString()) {}
};

// What the printing layer reports when a printer cannot be had, read or drawn on.
inline const QString NoDefaultPrinter = QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt");
inline const QString PrinterUnavailable =
    QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar");
inline const QString InvalidPrinter = QStringLiteral("Ausgewählter Drucker ist ungültig");

} // namespace trikolan::printing
