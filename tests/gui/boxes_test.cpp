#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include <cmath>
#include <unistd.h>
#include <utility>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "boxes/MessageBoxes.h"
#include "boxes/QtBoxParts.h"
#include "widgets/EditField.h"

#include <sys/inotify.h>

namespace {

// The text goes in unescaped, so a comparison with this fails if the box escapes, interprets or
// drops a character.
QString ConversionMessage(const QString& text) {
    return "'" + text + "' ist kein gültiger Integerwert.";
}

// A text that the box shows, as a screen reader is told it, with where it stands in the
// box (the box's own coordinates: the window manager may still be moving it on the screen).
struct ShownText {
    QString text;
    QRect boxRect;
    QFont font;
};

// Walks the accessibility tree depth first and appends in that order. An invisible node is skipped
// together with everything below it, so a hidden label does not count as shown.
void CollectShownTexts(QAccessibleInterface* node, QList<ShownText>& shown) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        // The position and the font come from the widget, so a node whose object is no widget adds
        // no entry, though its children are still visited.
        const auto* widget = qobject_cast<const QWidget*>(child->object());
        if (child->role() == QAccessible::StaticText && !child->text(QAccessible::Name).isEmpty() && widget)
            shown << ShownText{child->text(QAccessible::Name),
                               QRect(widget->mapTo(widget->window(), QPoint()), widget->size()),
                               widget->font()};
        CollectShownTexts(child, shown);
    }
}

QList<ShownText> ShownTexts(QWidget* box) {
    QList<ShownText> shown;
    CollectShownTexts(QAccessible::queryAccessibleInterface(box), shown);
    return shown;
}

// The height a text needs at a width when it is broken at blanks and, where a run has
// none, anywhere.
int NeededHeight(const QString& text, const QFont& font, int width) {
    // Lays the text out apart from the box, so the result does not depend on the height that the
    // box gave its label.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    // createLine() gives an invalid line once the text is used up. The width has to be set before
    // the height is read, because it decides how much text the line takes and so where the next
    // one starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    // Rounded up, since widget heights are whole pixels: 50.2 needs 51.
    return int(std::ceil(height));
}

// Notes every opening of and every read from one file.
class FileWatch {
public:
    // Without IN_NONBLOCK the loop in Touched() would wait for ever once the queue is empty.
    explicit FileWatch(const QString& path)
        : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // inotify can only watch a path that exists, so the file must have been written before the
        // watch is made.
        inotify_add_watch(m_descriptor, path.toLocal8Bit().constData(), IN_OPEN | IN_ACCESS);
    }
    ~FileWatch() { close(m_descriptor); }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Whether the file was opened or read since the last call.
    bool Touched() {
        char events[4096];
        bool touched = false;
        // Reads until the queue is empty, which makes read() fail and ends the loop. This also
        // uses the events up, so the next call reports only newer ones.
        while (read(m_descriptor, events, sizeof events) > 0)
            touched = true;
        return touched;
    }

private:
    int m_descriptor;
};

// Notes when Qt tells a window of a size, and has a layout request come after it, as one
// under way when the word of that size reaches the window would; and every place other
// than its own that the window is moved to from then on.
class LateWord : public QObject {
public:
    LateWord(QWidget& window, QSize size)
        : m_window(window)
        , m_size(size)
        , m_place(window.geometry().topLeft()) {
        window.installEventFilter(this);
    }

    bool seen = false;
    QList<QPoint> movedElsewhere;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Resize && !seen && static_cast<QResizeEvent*>(event)->size() == m_size) {
            seen = true;
            QCoreApplication::postEvent(&m_window, new QEvent(QEvent::LayoutRequest));
        } else if (event->type() == QEvent::Move && seen && !event->spontaneous() &&
                   static_cast<QMoveEvent*>(event)->pos() != m_place) {
            movedElsewhere << static_cast<QMoveEvent*>(event)->pos();
        }
        return false;
    }

private:
    QWidget& m_window;
    QSize m_size;
    QPoint m_place;
};

// Whether the box has its size and the middle of the screen on the X server, and Qt knows
// where it is: Qt moves a window at once in its own reckoning, and the X server follows.
bool CentredAtItsSize(const QMessageBox& box, QSize size) {
    return xserver::Geometry(box.winId()).size() == size && xserver::CentredOnItsScreen(box) &&
           xserver::KnowsItsPlace(box);
}

// The long form of an X window id as xprop prints it after WM_TRANSIENT_FOR.
QString WindowIdText(WId window) {
    // Base 16 without leading zeros: window 42 gives "window id # 0x2a".
    return "window id # 0x" + QString::number(window, 16);
}

} // namespace

// What the message boxes show of a text from outside, and how they sit with their window.
class BoxesTest : public GuiTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        // This slot hides the one of the base class, which would not run without this call.
        GuiTest::initTestCase();
        QVERIFY(m_folder.isValid());
        // The path is set here because Qt Test runs initTestCase() before the _data functions, and
        // two of their rows put it into their markup.
        m_picture = m_folder.filePath("bild.png");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_picture));
    }

    void hostilePastedTextIsShownAsItStands_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("bold markup") << "<b>fett</b>";
        QTest::newRow("a heading") << "<h1>7</h1>";
        QTest::newRow("an image tag naming a file") << QString("<img src=\"%1\">").arg(m_picture);
        QTest::newRow("an image tag naming a file url")
            << QString("<img src=\"file://%1\" width=900 height=900>").arg(m_picture);
        QTest::newRow("a link") << "<a href=\"https://example.org/\">22</a>";
        QTest::newRow("entities") << "&lt;b&gt;&amp;&#65;&nbsp;&";
        QTest::newRow("format directives") << "%s%n%1%d%%";
        QTest::newRow("bidi controls") << QString::fromUtf8("\u202E82\u202C\u2067x\u2069\u200F");
        // Joined from pieces because a text made from a plain C string would end at the NUL. This
        // one has three characters.
        QTest::newRow("a NUL character") << QString("2") + QChar(0) + "2";
    }

    void hostilePastedTextIsShownAsItStands() {
        QFETCH(QString, pasted);
        // Started after the picture was saved, so that writing it does not count, and before the
        // window exists, so that nothing the window does is missed.
        FileWatch picture(m_picture);
        Window window;
        TForm1& form = *window.form;
        ModalAnswerer answerer;
        QList<QList<ShownText>> shown;
        // Qt's own label holds the text too, hidden: it shows it where ours cannot take its place.
        QList<Qt::TextFormat> formats;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            // One entry is added for each box, so shown[i] belongs to answerer.boxes[i].
            shown << ShownTexts(QApplication::activeModalWidget());
            formats << box.textFormat();
            for (const QLabel* label : box.findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    formats << label->textFormat();
        };

        // Pasted into a field entered with Tab, which selected its text.
        form.Edit5->setFocus(Qt::TabFocusReason);
        // A real Tab out of Edit5 is needed here: it selects the text of Edit1, so the paste
        // replaces the value instead of being added to it.
        QTest::keyClick(form.Edit5, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(form.Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.Edit1->text(), pasted);

        // Leaving the field shows the conversion error, and so does "Berechnen".
        QTest::keyClick(form.Edit1, Qt::Key_Tab);
        QCOMPARE(answerer.boxes.size(), 1);
        // The focus must have reached Edit2 before the click, so that the second box comes from
        // the button and not from leaving Edit1 again.
        TRY_COMPARE(QApplication::focusWidget(), form.Edit2);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), 2);

        // Must come before the test opens the picture itself further down, as that read would
        // count too.
        QVERIFY(!picture.Touched());
        // With no formats noted, the loop below would pass without checking anything.
        QVERIFY(!formats.isEmpty());
        for (const Qt::TextFormat format : formats)
            QCOMPARE(format, Qt::PlainText);
        const QString message = ConversionMessage(pasted);
        for (qsizetype i = 0; i < answerer.boxes.size(); ++i) {
            QCOMPARE(answerer.boxes[i].text, message);
            QCOMPARE(shown[i].size(), 1);
            QCOMPARE(shown[i].front().text, message);
        }
        // The watch itself sees a read.
        QFile file(m_picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().isEmpty());
        QVERIFY(picture.Touched());
    }

    void boxShowsTheWholeMessage_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shownMessage");
        const auto row = [](const char* name, const QString& pasted) {
            QTest::newRow(name) << pasted << ConversionMessage(pasted);
        };
        row("a word", "zwei");
        row("120 digits", QString(120, '7'));
        row("300 letters", QString(300, 'W'));
        row("words and a long run", "eins zwei drei " + QString(200, 'm') + " vier");
        // A box shows up to 2,001 characters of its text; beyond, the first and last 1,000.
        const QString longest = QString(2001 - ConversionMessage(QString()).size(), 'W');
        row("the longest message shown whole", longest);
        const QString shortened = ConversionMessage(longest + 'W');
        QTest::newRow("one character more, shortened in the middle")
            << longest + 'W' << shortened.left(1000) + QChar(0x2026) + shortened.right(1000);
        const QString huge = QString(3000, 'W');
        const QString message = ConversionMessage(huge);
        QTest::newRow("3,000 letters, shortened in the middle")
            << huge << message.left(1000) + QChar(0x2026) + message.right(1000);
    }

    void boxShowsTheWholeMessage() {
        QFETCH(QString, pasted);
        QFETCH(QString, shownMessage);
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText(pasted);
        ModalAnswerer answerer;
        QList<ShownText> shown;
        QRect boxFrame;
        QRect boxRect;
        QRect screen;
        QList<QRect> buttons;
        answerer.whileBoxOpen = [&](QMessageBox&) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            shown = ShownTexts(box);
            // The frame and the screen are both in screen coordinates, while the box's rectangle,
            // its text and its buttons are in the box's own. The checks below only compare
            // rectangles of the same kind.
            boxFrame = box->frameGeometry();
            boxRect = box->rect();
            screen = box->screen()->geometry();
            for (const QAbstractButton* button : box->buttons())
                buttons << QRect(button->mapTo(box, QPoint()), button->size());
            const QString folder = qEnvironmentVariable("TRIKOLAN_ARTIFACTS", QDir::tempPath());
            // save() does not create folders. The pictures are for looking at: a failure to write
            // one does not fail the test.
            QDir().mkpath(folder);
            box->grab().save(QDir(folder).filePath(QString("box-%1.png").arg(QTest::currentDataTag())));
        };
        // click() does not move the focus, so the box comes from the button's own check of the
        // values.
        form.Button1->click();
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, shownMessage);
        QCOMPARE(shown.size(), 1);
        const ShownText& text = shown.front();
        QCOMPARE(text.text, shownMessage);

        // The text is wrapped at half the screen width, inside the box, clear of the
        // buttons, and tall enough for every line; the box lies on the screen.
        QCOMPARE_LE(text.boxRect.width(), screen.width() / 2);
        QVERIFY(boxRect.contains(text.boxRect));
        QVERIFY(screen.contains(boxFrame));
        for (const QRect& button : buttons)
            QVERIFY(!button.intersects(text.boxRect));
        // Measured at the width the label really got, so a label that is too low for its wrapped
        // lines, and would cut some off, fails here.
        QCOMPARE_LE(NeededHeight(text.text, text.font, text.boxRect.width()), text.boxRect.height());
    }

    // A box is fitted to the screen afresh, from its whole text, whenever its size may
    // change: it leaves out more of the text only for as long as it lacks the room, as
    // while the desktop's font is larger for a while, or while Qt, slow to learn of the
    // box's size, takes its frame for higher than it is.
    void longBoxShowsAsMuchAsFitsOnceItHasTheRoomAgain() {
        Window window;
        window.form->Edit1->setText(QString(3000, 'W'));
        const QString message = ConversionMessage(QString(3000, 'W'));
        const QString fits = message.left(1000) + QChar(0x2026) + message.right(1000);
        const QFont font = QApplication::font();
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() * 3);
        ModalAnswerer answerer;
        QString whileLarger, afterwards;
        QRect largerBox, screen;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            QCOMPARE(ShownTexts(&box).value(0).text, fits);
            QApplication::setFont(larger);
            TRY_VERIFY((whileLarger = ShownTexts(&box).value(0).text).size() < fits.size());
            largerBox = box.frameGeometry();
            screen = box.screen()->availableGeometry();
            QApplication::setFont(font);
            TRY_COMPARE((afterwards = ShownTexts(&box).value(0).text), fits);
        };
        window.form->Button1->click();
        QApplication::setFont(font);
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(whileLarger.startsWith(message.left(10)));
        QVERIFY(whileLarger.contains(QChar(0x2026)) && whileLarger.endsWith(message.right(10)));
        QCOMPARE_LE(largerBox.height(), screen.height());
        QCOMPARE(afterwards, fits);
    }

    // Under load, the X server's word of a size the box had before may reach Qt after the
    // box has been given its own, or Qt may take the difference for a frame: the box keeps
    // its own size in the middle of the screen all the same.
    void boxStaysCentredWhenWordOfAnotherSizeComesLate_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<qreal>("scale");
        for (const auto& [name, entered] :
             {std::pair{"short warning", QStringLiteral("9")}, std::pair{"long error", QString(300, 'W')}}) {
            QTest::addRow("%s, smaller", name) << entered << 0.5;
            QTest::addRow("%s, larger", name) << entered << 1.5;
        }
    }

    void boxStaysCentredWhenWordOfAnotherSizeComesLate() {
        QFETCH(QString, entered);
        QFETCH(qreal, scale);
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText(entered);
        form.Edit1->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            const QRect own = xserver::Geometry(box.winId());
            TRY_VERIFY(CentredAtItsSize(box, own.size()));
            const QSize other = (QSizeF(own.size()) * scale).toSize();
            LateWord word(box, other);
            QVERIFY(xserver::TellOfGeometry(box.winId(), {own.topLeft(), other}));
            TRY_VERIFY(word.seen);
            TRY_VERIFY2(CentredAtItsSize(box, own.size()),
                        qPrintable(QDebug::toString(xserver::Frame(box.winId())) + " for a box of " +
                                   QDebug::toString(own.size())));
            // Nor is it moved anywhere else on the way, where nothing but the program moves
            // it: a window manager's own word of the frame, late under load, may have the
            // program follow it for a moment.
            if (!qEnvironmentVariableIsSet("TRIKOLAN_WINDOW_MANAGER"))
                QVERIFY2(word.movedElsewhere.isEmpty(), qPrintable(QDebug::toString(word.movedElsewhere)));
        };
        QTest::keyClick(form.Edit1, Qt::Key_Tab);
        QCOMPARE(answerer.boxes.size(), 1);
    }

    // The error box ends its text with a full stop where the last character sorts after one.
    void errorBoxAddsAFullStopAfterWhatSortsAfterOne_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a letter") << "Das Drucksystem antwortet nicht"
                                  << "Das Drucksystem antwortet nicht.";
        QTest::newRow("a digit") << "Fehler 42"
                                 << "Fehler 42.";
        QTest::newRow("a quote") << "'x' ist kein gültiger Integerwert"
                                 << "'x' ist kein gültiger Integerwert.";
        // The order is that of the character codes: '/' is 0x2F, one above '.' at 0x2E, so it gets
        // a full stop.
        QTest::newRow("a slash") << "Datei /tmp/"
                                 << "Datei /tmp/.";
        QTest::newRow("a reason with its own full stop")
            << "Ausgewählter Drucker ist ungültig: The printer or class does not exist."
            << "Ausgewählter Drucker ist ungültig: The printer or class does not exist.";
        // '-' is 0x2D, one below the full stop, so nothing is added. The same goes for '!' at 0x21
        // and the blank at 0x20.
        QTest::newRow("a hyphen") << "Fehler -"
                                  << "Fehler -";
        QTest::newRow("an exclamation mark") << "Halt!"
                                             << "Halt!";
        QTest::newRow("a blank") << "Fehler "
                                 << "Fehler ";
    }

    void errorBoxAddsAFullStopAfterWhatSortsAfterOne() {
        QFETCH(QString, error);
        QFETCH(QString, shown);
        ModalAnswerer answerer;
        trikolan::boxes::ShowError(error);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, shown);
        QCOMPARE(answerer.boxes.front().icon, QMessageBox::Critical);
    }

    void boxIsADialogOfTheMainWindow_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMessageBox::Icon>("icon");
        // 9 is a number but outside the range of Edit1, which gives the box without an icon. The
        // empty text in the next row is no number, which gives the error box.
        QTest::newRow("warning") << "9" << QMessageBox::NoIcon;
        QTest::newRow("error") << "" << QMessageBox::Critical;
    }

    void boxIsADialogOfTheMainWindow() {
        QFETCH(QString, text);
        QFETCH(QMessageBox::Icon, icon);
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText(text);
        form.Edit1->setFocus(Qt::TabFocusReason);
        QString transientFor, type, state, motif;
        Qt::WindowModality modality = Qt::NonModal;
        ModalAnswerer answerer;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            // The properties belong to the X window of the box, so they have to be read while it
            // is open.
            const WId id = box.winId();
            modality = box.windowModality();
            transientFor = xserver::Property(id, "WM_TRANSIENT_FOR");
            type = xserver::Property(id, "_NET_WM_WINDOW_TYPE");
            state = xserver::Property(id, "_NET_WM_STATE");
            motif = xserver::Property(id, "_MOTIF_WM_HINTS");
        };
        QTest::keyClick(form.Edit1, Qt::Key_Tab);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().icon, icon);
        QVERIFY(answerer.boxes.front().centredOnScreen);
        QCOMPARE(modality, Qt::ApplicationModal);
        QCOMPARE(transientFor, WindowIdText(form.winId()));
        // The property lists window types in order of preference, so the dialog type has to come
        // first. The state below is a set without an order, where it is enough that the modal
        // state is in it.
        QVERIFY2(type.startsWith("_NET_WM_WINDOW_TYPE_DIALOG"), qPrintable(type));
        QVERIFY2(state.contains("_NET_WM_STATE_MODAL"), qPrintable(state));
        using xserver::Motif;
        // Motif hints list what a window can do apart from what its frame shows, so both are
        // checked: a button could be missing while resizing still works, or the other way round.
        for (const unsigned function : {Motif::Resize, Motif::Minimise, Motif::Maximise})
            QVERIFY2(!xserver::MotifOffers(motif, Motif::Functions, function), qPrintable(motif));
        for (const unsigned decoration : {Motif::ResizeHandles, Motif::MinimiseButton, Motif::MaximiseButton})
            QVERIFY2(!xserver::MotifOffers(motif, Motif::Decorations, decoration), qPrintable(motif));
    }

    // What the program reaches of Qt's message box by Qt's own names: each check fails when
    // Qt renames one of them or gives the name to another part.
    void qtBoxPartsAreWhereTheProgramLooksForThem() {
        namespace qtparts = trikolan::boxes::qtparts;
        QMessageBox box(QMessageBox::Critical, "Trikolan", "Kein Drucker.", QMessageBox::Ok);
        const QLabel* text = qtparts::TextLabel(box);
        QVERIFY2(text, "Qt's message box has no text label 'qt_msgbox_label'");
        QCOMPARE(text->text(), box.text());
        const QLabel* icon = qtparts::IconLabel(box);
        QVERIFY2(icon, "Qt's message box has no icon label 'qt_msgboxex_icon_label'");
        QVERIFY2(!icon->pixmap().isNull(),
                 "Qt's label 'qt_msgboxex_icon_label' does not show the box's icon");
        const QWidget* panel = qtparts::ButtonPanel(box);
        QVERIFY2(panel, "Qt's message box has no button panel 'qt_msgbox_buttonbox'");
        QVERIFY2(box.button(QMessageBox::Ok)->parentWidget() == panel,
                 "Qt's panel 'qt_msgbox_buttonbox' does not hold the box's buttons");
    }

private:
    // Removes the folder and the picture in it when the test object goes.
    QTemporaryDir m_folder;
    QString m_picture;
};

// QTEST_MAIN writes a main() with a QApplication. The moc file is included after it because the
// Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(BoxesTest)
#include "boxes_test.moc"
