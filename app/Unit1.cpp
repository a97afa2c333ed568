/*
 * Builds a fixed-size window of measure fields, buttons and a text area at hand-set coordinates,
 * and routes their events into handler methods. For a calculation the field texts are read as
 * UTF-8, fill m_plan, and come back line by line into RichEdit1; printing takes its lines from
 * RichEdit1, not from m_plan. The set-up methods create the controls and store them in the
 * members, so they must have run before the tab order links them and before a handler reads them.
 * Key presses, field exits, refused texts and clicks pass through RunHandler, which turns an error
 * into a message box.
 */
#include "Unit1.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <exception>
#include <tuple>
#include <utility>

#include "Version.h"
#include "accessibility/Accessibility.h"
#include "boxes/MessageBoxes.h"
#include "printing/loader/LoadedPrintDialog.h"
#include "program/Artwork.h"
#include "program/Fonts.h"
#include "trikolan/InputRules.h"
#include "trikolan/Instructions.h"
#include "trikolan/MeasureText.h"
#include "trikolan/Measures.h"
#include "widgets/EditField.h"
#include "widgets/FieldTextBound.h"
#include "widgets/PushButton.h"
#include "widgets/RichEdit.h"
#include "windowing/FixedSize.h"
#include "windowing/ScreenPlacement.h"

using trikolan::MeasureTable;
using trikolan::accessibility::CaptionPanel;
using trikolan::widgets::EditField;
using trikolan::widgets::RichEdit;

namespace {

const QString ProgramTitle = QStringLiteral("Trikolan %1").arg(trikolan::Version);

// The parent owns the label. Plain text keeps Qt from reading markup into a caption, and since no
// layout manages the label, adjustSize must give it room for its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint position) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(position);
    label->adjustSize();
    return label;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& title, QRect geometry) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The view borrows the bytes, so the array must be a named object that outlives it, not a
// temporary.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Where an event enters one of the window's handlers: an error ends the handler here and is
// reported, so that no exception unwinds through Qt's own frames.
template <typename Handler> void RunHandler(Handler&& handler) noexcept {
    // An exception of another type, or one thrown while the box is being shown, meets the noexcept
    // and ends the program.
    try {
        std::forward<Handler>(handler)();
    } catch (const trikolan::ConversionError& error) {
        // The whole text, a NUL character included.
        trikolan::boxes::ShowError(FromUtf8(error.Message()));
    } catch (const std::exception& error) {
        trikolan::boxes::ShowError(QString::fromUtf8(error.what()));
    }
}

// The texts of the five fields, or the captions of their labels, in field order and in
// UTF-8 as calc/ takes them; read once for the calculation and its echo.
class Utf8Texts {
public:
    // Works for fields and labels alike, as text() is all it asks of a control. The converted
    // copies stay as they are if a control changes later.
    template <typename Control> explicit Utf8Texts(const std::array<const Control*, 5>& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            m_texts[i] = controls[i]->text().toUtf8();
    }

    std::string_view operator[](std::size_t i) const { return View(m_texts[i]); }

    // Built from views into m_texts: keep this object alive for as long as the result is in use.
    trikolan::MeasureTexts Measures() const {
        const Utf8Texts& t = *this;
        return {t[0], t[1], t[2], t[3], t[4]};
    }

private:
    std::array<QByteArray, 5> m_texts;
};

} // namespace

// SetUpTabOrder comes last because it uses pointers that the earlier steps assign; the control
// members have no value before that. PrintDialog1 merely borrows the dialog that m_printDialog
// owns.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , m_printDialog(std::make_unique<trikolan::printing::LoadedPrintDialog>(this)) {
    PrintDialog1 = m_printDialog.get();
    SetUpWindow();
    SetUpFootGroup();
    SetUpYarnGroup();
    SetUpTextArea();
    SetUpButtons();
    SetUpPicture();
    SetUpCredits();
    SetUpTabOrder();
}

// Defined here because the unique_ptr needs the complete PrintDialog type to delete it, and the
// header only declares that class.
TForm1::~TForm1() = default;

void TForm1::SetUpWindow() {
    setObjectName("Form1");
    setWindowTitle(ProgramTitle);
    // CustomizeWindowHint drops the default decorations, so just the listed ones remain; there is
    // no maximise button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(651, 442);
    trikolan::windowing::DeclareFixedSize(*this, trikolan::windowing::Minimising::Offered);
    trikolan::windowing::PlaceOnScreen(*this, {255, 175});
    setFont(trikolan::program::WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

// The caption and field of one row of the measure table, the caption level with the text.
std::pair<QLabel*, EditField*> TForm1::MakeMeasure(QWidget* panel, std::size_t row, int top, int fieldLeft) {
    const trikolan::Measure& measure = MeasureTable[row];
    // Rows count from zero and label names from one: row 2 makes Label3.
    const QByteArray labelName = "Label" + QByteArray::number(row + 1);
    auto* caption = MakeLabel(panel, labelName.constData(), FromUtf8(measure.Caption), {10, top + 5});
    auto* field = new EditField(FromUtf8(measure.DefaultText), panel);
    trikolan::accessibility::LabelField(*caption, *field);
    field->setObjectName(FromUtf8(measure.Field));
    field->setGeometry(fieldLeft, top, 26, 21);
    // The key travels by reference through both lambdas, so what InputCheck writes into it reaches
    // the field that raised the event.
    field->OnKeyPress = [this](QObject* sender, QChar& key) { RunHandler([&] { InputCheck(sender, key); }); };
    field->OnExit = [this](QObject* sender) { RunHandler([&] { ValueCheck(sender); }); };
    field->OnTextRefused = [](QObject* /*sender*/) {
        RunHandler([] { trikolan::boxes::ShowMessage(trikolan::widgets::FieldTextTooLong); });
    };
    return {caption, field};
}

// Rows 2 to 4 of the table go here, rows 0 and 1 to the yarn group. Each row must land in the
// members numbered one higher, because Button1Click and WriteInstructions pass the fields on by
// those numbers. Tops 25 apart leave 4 pixels between fields 21 high.
void TForm1::SetUpFootGroup() {
    GroupBox2 = MakeGroupBox(this, "GroupBox2", "Fußmaße", {5, 5, 151, 86});
    // CaptionPanel copies the box's rectangle once, so the box must have its geometry by now.
    QWidget* panel = CaptionPanel(*GroupBox2);
    std::tie(Label3, Edit3) = MakeMeasure(panel, 2, 10, 115);
    std::tie(Label4, Edit4) = MakeMeasure(panel, 3, 35, 115);
    std::tie(Label5, Edit5) = MakeMeasure(panel, 4, 60, 115);
}

void TForm1::SetUpYarnGroup() {
    GroupBox1 = MakeGroupBox(this, "GroupBox1", "Wolle", {165, 5, 136, 86});
    QWidget* panel = CaptionPanel(*GroupBox1);
    std::tie(Label1, Edit1) = MakeMeasure(panel, 0, 10, 100);
    std::tie(Label2, Edit2) = MakeMeasure(panel, 1, 35, 100);
}

QPushButton* TForm1::MakeButton(const char* name, const QString& text, int top,
                                void (TForm1::*handler)(QObject*)) {
    auto* button = new trikolan::widgets::PushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(310, top, 101, 25);
    button->setAccessibleName(text);
    // The lambda drops the checked flag of the signal and hands the button on as the sender. With
    // the window as context object, the connection ends when the window goes.
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] { RunHandler([&] { (this->*handler)(button); }); });
    return button;
}

void TForm1::SetUpButtons() {
    Button1 = MakeButton("Button1", "Berechnen", 5, &TForm1::Button1Click);
    Button2 = MakeButton("Button2", "Drucken", 35, &TForm1::Button2Click);
    Button3 = MakeButton("Button3", "Ende", 65, &TForm1::Button3Click);
}

void TForm1::SetUpTextArea() {
    RichEdit1 = new RichEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setAccessibleName("Anleitung");
    RichEdit1->setGeometry(5, 95, 641, 341);
    RichEdit1->setFont(trikolan::program::InstructionsFont());
}

void TForm1::SetUpPicture() {
    // Created before Image1, so the picture, a later sibling, lies over the frame, starting two
    // pixels in from its left and top edges.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(423, 3, 103, 91);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel1->setAccessibleName("Fotorahmen");

    // Drawn at its own size from the top-left corner; the label clips what is larger.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(425, 5, 101, 86);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setTextFormat(Qt::PlainText);
    // Asks for the pixel ratio at each call instead of storing it, so that a later call draws for
    // the screen of that moment.
    const auto drawPhotograph = [this] {
        Image1->setPixmap(trikolan::program::Photograph(devicePixelRatioF()));
    };
    drawPhotograph();
    trikolan::windowing::KeepSizeOnEveryScreen(*this, drawPhotograph);
    Image1->setAccessibleName("Foto");
    Image1->setAccessibleDescription("Ein Paar handgestrickte Socken mit Wollknäuel und Stricknadel");
}

void TForm1::SetUpCredits() {
    Label6 = MakeLabel(this, "Label6", ProgramTitle, {590, 5});
    Label7 = MakeLabel(this, "Label7", "Sockenrechner", {565, 25});
    Label8 = MakeLabel(this, "Label8", "von oben", {600, 40});
    Label9 = MakeLabel(this, "Label9", "frei für Handstrickerinnen", {530, 80});
    Label9->setFont(trikolan::program::CreditFont());
    // MakeLabel sized the label for the font it had then; after the change of font it must be
    // measured again.
    Label9->adjustSize();
}

void TForm1::SetUpTabOrder() {
    // Nine controls make eight links. Each call puts the second control right after the first, so
    // the pairs must run from front to back.
    QWidget* const order[] = {Edit3, Edit4, Edit5, Edit1, Edit2, RichEdit1, Button1, Button2, Button3};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The first control in the tab order takes the focus when the window first activates.
    Edit3->setFocus(Qt::OtherFocusReason);
}

// The area is emptied first: if the calculation throws, RunHandler reports it and no earlier plan
// is left standing beside the new measures. The texts object stays a named local because the
// measures are built from views into it.
void TForm1::Button1Click(QObject* /*Sender*/) {
    RichEdit1->Lines().Clear();
    const Utf8Texts texts(std::array<const QLineEdit*, 5>{Edit1, Edit2, Edit3, Edit4, Edit5});
    const trikolan::MeasureTexts measures = texts.Measures();
    trikolan::Calculate(m_plan, measures);
    WriteInstructions(measures);
}

void TForm1::WriteInstructions(const trikolan::MeasureTexts& texts) {
    // Label and field of the same number belong together in the echo. The captions must outlive
    // the call below, since the echo is built from views into them.
    const Utf8Texts captions(std::array<const QLabel*, 5>{Label1, Label2, Label3, Label4, Label5});
    const trikolan::MeasureEcho echo{{{captions[0], texts.Edit1},
                                      {captions[1], texts.Edit2},
                                      {captions[2], texts.Edit3},
                                      {captions[3], texts.Edit4},
                                      {captions[4], texts.Edit5}}};

    auto& lines = RichEdit1->Lines();
    lines.BeginUpdate();
    trikolan::WriteInstructions(m_plan, echo, [&](std::string_view line) { lines.Add(FromUtf8(line)); });
    lines.EndUpdate();

    // An empty selection at the start, scrolled into view, lets the reader begin at the first
    // line.
    RichEdit1->SetSelStart(0);
    RichEdit1->SetSelLength(0);
    RichEdit1->ScrollCaret();
}

void TForm1::InputCheck(QObject* /*Sender*/, QChar& Key) {
    // The check sees one UTF-16 unit at a time. A refused one is overwritten with the null
    // character in the caller's own variable.
    if (!trikolan::AcceptsTypedCharacter(Key.unicode()))
        Key = QChar::Null;
}

void TForm1::ValueCheck(QObject* Sender) {
    // Only the measure fields raise it.
    auto* field = static_cast<EditField*>(Sender);
    // The object name tells RangeWarning which measure is meant; MakeMeasure took it from the
    // table's Field, so giving a field another name breaks the match. Both arrays are named
    // because the views borrow from them.
    const QByteArray name = field->objectName().toUtf8();
    const QByteArray text = field->text().toUtf8();
    if (const auto warning = trikolan::RangeWarning(View(name), View(text))) {
        trikolan::boxes::ShowMessage(FromUtf8(*warning), field);
        field->ReturnFocus();
    }
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    // Prints the lines as they stand in the text area at this moment, in its font, and does
    // nothing when the dialog returns false.
    if (PrintDialog1->Execute())
        PrintDialog1->Target().PrintLines(RichEdit1->Lines().ToStringList(), RichEdit1->font());
}

void TForm1::Button3Click(QObject* /*Sender*/) {
    close();
}
