#pragma once

#include <QPushButton>

namespace trikolan::widgets {

// A push button that Enter presses while it has the focus, as Space does. Qt's own way
// to that, autoDefault, keeps a frame's width free around the button for marking it as
// the default, so that it would not fill its place.
class PushButton : public QPushButton {
public:
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace trikolan::widgets
