#pragma once

class QGroupBox;
class QLabel;
class QWidget;

namespace trikolan::accessibility {

// Lets screen readers announce a window class made directly from QWidget as a window
// (Qt would offer it as a mere filler).
void AnnounceWindowsAsFrames();

// Lets screen readers find an open menu among the application's windows: Qt lists none of
// its popups there, though it gives the application as their parent.
void ListOpenMenus();

// Lets screen readers hear of a focus only where it is: Qt announces the control a focus
// change was heading for even when a box raised on the way has sent the focus elsewhere
// (widgets/FocusFlow.h tells the whole way).
void AnnounceOnlyTheFocusHeld();

// A plain panel over the whole group box for its captions and fields: screen readers take
// a field inside a group box itself for labelled by the box's title.
QWidget* CaptionPanel(QGroupBox& box);

// Tells screen readers that the caption labels the field; no accelerator key comes with it.
void LabelField(QLabel& caption, QWidget& field);

} // namespace trikolan::accessibility
