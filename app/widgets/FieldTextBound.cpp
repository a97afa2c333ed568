#include "widgets/FieldTextBound.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QValidator>

#include <functional>
#include <utility>

#include "widgets/QtEditParts.h"

namespace trikolan::widgets {

namespace {

// What the field does with an edit that makes its text invalid: it undoes that edit whole.
class LengthValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*position*/) const override {
        return input.size() <= LongestFieldText ? Acceptable : Invalid;
    }
};

// Looks at the clipboard before any of the field's own ways to paste takes from it, and
// reports every refusal.
class PasteCheck : public QObject {
public:
    PasteCheck(QLineEdit& field, std::function<void()> refused)
        : QObject(&field)
        , m_field(field)
        , m_refused(std::move(refused)) {
        field.installEventFilter(this);
    }

    // Once the field has finished with the event that brought the text. The field also
    // reports a text of the program's own beyond the bound, which it keeps: a refused edit
    // of the user's has left the text within the bound by then.
    void Report() {
        QTimer::singleShot(0, this, [this] {
            if (m_field.text().size() <= LongestFieldText)
                m_refused();
        });
    }

private:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return IsPasteKey(*static_cast<QKeyEvent*>(event)) &&
                   Refuses(PasteKeyMode(*static_cast<QKeyEvent*>(event)), true);
        case QEvent::MouseButtonRelease:
            // The middle button pastes the selection where the caret is, after deselecting.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                   QGuiApplication::clipboard()->supportsSelection() && Refuses(QClipboard::Selection, false);
        case QEvent::ContextMenu:
            ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

    static bool IsPasteKey(const QKeyEvent& key) { return key.matches(QKeySequence::Paste); }

    // As the field reads them: Ctrl+Shift+Insert pastes the selection.
    static QClipboard::Mode PasteKeyMode(const QKeyEvent& key) {
        return key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                   ? QClipboard::Selection
                   : QClipboard::Clipboard;
    }

    // Whether the text would grow beyond the bound; the refusal is then reported.
    bool Refuses(QClipboard::Mode mode, bool overSelection) {
        const qsizetype kept = m_field.text().size() - (overSelection ? m_field.selectionLength() : 0);
        if (kept + QGuiApplication::clipboard()->text(mode).size() <= LongestFieldText)
            return false;
        Report();
        return true;
    }

    // The field's own menu, its paste checked first.
    void ShowMenu(const QPoint& position) {
        QMenu* menu = m_field.createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            if (!qtparts::IsPaste(*action))
                continue;
            QObject::disconnect(action, nullptr, &m_field, nullptr);
            connect(action, &QAction::triggered, &m_field, [this] {
                if (!Refuses(QClipboard::Clipboard, true))
                    m_field.paste();
            });
        }
        menu->popup(position);
    }

    QLineEdit& m_field;
    std::function<void()> m_refused;
};

} // namespace

void BoundUserText(QLineEdit& field, std::function<void()> refused) {
    field.setValidator(new LengthValidator(&field));
    auto* check = new PasteCheck(field, std::move(refused));
    QObject::connect(&field, &QLineEdit::inputRejected, check, [check] { check->Report(); });
}

} // namespace trikolan::widgets
