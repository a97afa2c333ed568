#pragma once

#include <QPointer>
#include <QWidget>

namespace trikolan::widgets {

// The focus comes with the window's own activation, or back from a popup.
inline bool IsWindowActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The focus around a box that a field's exit check raises. The one place that knows that
// an entry into another control is under way and that the focus is being returned; the
// field, the box and the window ask it. In the order things happen:
//  1. The focus leaves a field for another control (EditField::focusOutEvent). Unless the
//     focus is being returned, the flow notes the entry under way (EntryHeldUp: the
//     control the focus was heading for, and how), and the field's check runs.
//  2. The check shows a box (boxes/MessageBoxes). Its press filter cancels a mouse press
//     that moved the focus: the button neither fires nor stays down, and a right press
//     opens no menu once the box has gone.
//  3. As the box hides, windowing/Activation makes the window active again, as a window
//     manager would, and tells Qt of an X focus it was not told of. The box then gives the
//     field the focus while the window is still inactive (GiveFocusAsBoxHides), so that the
//     window, once active, gives it straight to the field, not first to the control it
//     last held.
//  4. The check asks for the focus back (ReturnFocus): once the focus change under way has
//     completed, the field takes it with the returning mark up, so that the control it
//     leaves runs no check of its own. An entry that the box held up counts as made as it
//     began (EntryReason): the field selects its whole text unless a click brought it.
//  5. accessibility/ tells screen readers of the focus only where it ends, not of the
//     control the first move was heading for.
class FocusFlow {
public:
    static FocusFlow& Instance();

    // Whether the focus is leaving a field on its own, not being returned to another.
    bool ChecksExit() const { return !m_returning; }

    // The focus is on its way to `target` by `reason` as a field's check begins.
    void EntryHeldUp(QWidget* target, Qt::FocusReason reason);

    // How the focus came to `receiver`, which Qt says came by `given`.
    Qt::FocusReason EntryReason(const QWidget& receiver, Qt::FocusReason given);

    // While the window is still inactive as a box goes.
    static void GiveFocusAsBoxHides(QWidget* field);

    // Gives `field` the focus once the focus change under way has completed.
    void ReturnFocus(QWidget& field);

private:
    FocusFlow() = default;

    struct Entry {
        QPointer<QWidget> target;
        Qt::FocusReason reason = Qt::NoFocusReason;
    };
    Entry m_entryUnderWay;
    bool m_returning = false;
};

} // namespace trikolan::widgets
