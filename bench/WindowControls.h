#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// The controls of a window as the user sees them: kind, place, size and text, the contents
// of group boxes and plain panels included, in a stable order, and its icon. The start-up
// benchmark and its baseline both list their windows with it, so that the baseline stays a
// fair one.
namespace trikolan::bench {

// The Qt class a control is, or is made from.
inline const char* QtKind(const QWidget& control) {
    const QMetaObject* kind = control.metaObject();
    while (kind->superClass() && kind->className()[0] != 'Q')
        kind = kind->superClass();
    return kind->className();
}

inline QString ControlText(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(&control))
        return field->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->title();
    return {};
}

inline QStringList Controls(const QWidget& parent) {
    QStringList controls;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = child->geometry();
        controls << QStringLiteral("%1 %2,%3 %4x%5 '%6'")
                        .arg(QtKind(*child))
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(ControlText(*child));
        const QByteArray kind = QtKind(*child);
        if (kind == "QGroupBox" || kind == "QWidget")
            controls << Controls(*child);
    }
    controls.sort();
    return controls;
}

// The window's controls and the sizes its icon comes in.
inline QStringList Appearance(const QWidget& window) {
    QStringList sizes;
    for (const QSize& size : window.windowIcon().availableSizes())
        sizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return Controls(window) << "icon " + sizes.join(' ');
}

} // namespace trikolan::bench
