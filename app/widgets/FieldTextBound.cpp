#include "widgets/FieldTextBound.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <utility>

#include "accessibility/BoundField.h"
#include "widgets/OneStepUndo.h"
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

// Takes the place of each of the field's own ways to paste, and reports every refusal.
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
    // of the user's has left the text within the bound by then. Keys come faster than a
    // box opens: those refused while one is on its way or open add none of their own.
    void Report() {
        if (std::exchange(m_reporting, true))
            return;
        QTimer::singleShot(0, this, [this] {
            if (m_field.text().size() <= LongestFieldText)
                m_refused();
            m_reporting = false;
        });
    }

private:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!IsPasteKey(*static_cast<QKeyEvent*>(event)) || m_field.isReadOnly())
                return false;
            Paste(PasteKeyMode(*static_cast<QKeyEvent*>(event)));
            return true;
        case QEvent::MouseButtonRelease:
            // The middle button pastes the selection where the caret is, after deselecting.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection() || m_field.isReadOnly())
                return false;
            m_field.deselect();
            Paste(QClipboard::Selection);
            return true;
        case QEvent::ContextMenu:
            ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

    static bool OffersText(const QMimeData& data) {
        const QStringList formats = data.formats();
        return std::any_of(formats.cbegin(), formats.cend(), [](const QString& format) {
            return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
        });
    }

    static bool IsPasteKey(const QKeyEvent& key) { return key.matches(QKeySequence::Paste); }

    // As the field reads them: Ctrl+Shift+Insert pastes the selection.
    static QClipboard::Mode PasteKeyMode(const QKeyEvent& key) {
        return key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                   ? QClipboard::Selection
                   : QClipboard::Clipboard;
    }

    // The clipboard is read once, and asked for its text only when its formats hold one:
    // an owner that never answers holds the window up for Qt's whole wait at each question,
    // and Qt asks for the formats again after each unanswered time, three times for a read
    // of the text alone, twice for hasText().
    // A paste that brings no text (a picture, no answer) leaves the field as it was; one
    // that would make the text longer than the bound is refused and reported.
    void Paste(QClipboard::Mode mode) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
        if (!data || !OffersText(*data))
            return;
        const QString pasted = data->text();
        if (pasted.isEmpty())
            return;
        if (m_field.text().size() - m_field.selectionLength() + pasted.size() > LongestFieldText)
            return Report();
        InsertAsAStep(m_field, pasted);
    }

    // The field's own menu, its paste checked first.
    void ShowMenu(const QPoint& position) {
        QMenu* menu = m_field.createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            if (!qtparts::IsPaste(*action))
                continue;
            QObject::disconnect(action, nullptr, &m_field, nullptr);
            connect(action, &QAction::triggered, &m_field, [this] { Paste(QClipboard::Clipboard); });
        }
        menu->popup(position);
    }

    QLineEdit& m_field;
    std::function<void()> m_refused;
    bool m_reporting = false;
};

} // namespace

void BoundUserText(QLineEdit& field, std::function<void()> refused) {
    accessibility::OfferEditsAsTheUsers(field);
    field.setValidator(new LengthValidator(&field));
    auto* check = new PasteCheck(field, std::move(refused));
    QObject::connect(&field, &QLineEdit::inputRejected, check, [check] { check->Report(); });
}

} // namespace trikolan::widgets
