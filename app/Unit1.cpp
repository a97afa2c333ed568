#include "Unit1.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>

#include "platform/EditField.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"
#include "platform/PushButton.h"
#include "platform/RichEdit.h"
#include "trikolan/InputRules.h"
#include "trikolan/Instructions.h"

using trikolan::platform::EditField;
using trikolan::platform::RichEdit;
using trikolan::platform::RunHandler;

TForm1* Form1 = nullptr;

namespace {

QFont FontOf(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

// The named faces first; where fontconfig lacks them, faces with the same metrics.
QFont WindowFont() {
    return FontOf({"MS Sans Serif", "Liberation Sans"}, 11);
}
QFont InstructionsFont() {
    return FontOf({"Courier New", "Liberation Mono"}, 11);
}
QFont CreditFont() {
    return FontOf({"MS Serif", "Liberation Serif"}, 9);
}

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

// The UTF-8 texts of the five fields, or the captions of their labels, in field order.
template <typename Control>
std::array<QByteArray, 5> Utf8Texts(const std::array<const Control*, 5>& controls) {
    std::array<QByteArray, 5> texts;
    for (std::size_t i = 0; i < controls.size(); ++i)
        texts[i] = controls[i]->text().toUtf8();
    return texts;
}

std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , m_printer(std::make_unique<trikolan::platform::Printer>())
    , m_printDialog(std::make_unique<trikolan::platform::PrintDialog>(*m_printer, this)) {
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

TForm1::~TForm1() = default;

void TForm1::SetUpWindow() {
    setObjectName("Form1");
    setWindowTitle("Trikolan 1.0");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(651, 442);
    move(255, 175);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

EditField* TForm1::MakeMeasureField(const QLabel* caption, const char* name, const QString& text,
                                    QPoint position) {
    auto* field = new EditField(text, caption->parentWidget());
    field->setObjectName(name);
    field->setGeometry(QRect(position, QSize(26, 21)));
    field->setAccessibleName(caption->text());
    field->OnKeyPress = [this](QObject* sender, QChar& key) { InputCheck(sender, key); };
    field->OnExit = [this](QObject* sender) { ValueCheck(sender); };
    return field;
}

void TForm1::SetUpFootGroup() {
    GroupBox2 = MakeGroupBox(this, "GroupBox2", "Fußmaße", {5, 5, 151, 86});
    Label3 = MakeLabel(GroupBox2, "Label3", "Umfang am Spann", {10, 15});
    Edit3 = MakeMeasureField(Label3, "Edit3", "28", {115, 10});
    Label4 = MakeLabel(GroupBox2, "Label4", "Höhe Schaft", {10, 40});
    Edit4 = MakeMeasureField(Label4, "Edit4", "15", {115, 35});
    Label5 = MakeLabel(GroupBox2, "Label5", "Fußlänge komplett", {10, 65});
    Edit5 = MakeMeasureField(Label5, "Edit5", "25", {115, 60});
}

void TForm1::SetUpYarnGroup() {
    GroupBox1 = MakeGroupBox(this, "GroupBox1", "Wolle", {165, 5, 136, 86});
    Label1 = MakeLabel(GroupBox1, "Label1", "Maschen / 10cm", {10, 15});
    Edit1 = MakeMeasureField(Label1, "Edit1", "22", {100, 10});
    Label2 = MakeLabel(GroupBox1, "Label2", "Reihen / 10cm", {10, 40});
    Edit2 = MakeMeasureField(Label2, "Edit2", "30", {100, 35});
}

QPushButton* TForm1::MakeButton(const char* name, const QString& text, int top,
                                void (TForm1::*handler)(QObject*)) {
    auto* button = new trikolan::platform::PushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(310, top, 101, 25);
    button->setAccessibleName(text);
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
    RichEdit1->setFont(InstructionsFont());
}

void TForm1::SetUpPicture() {
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(423, 3, 103, 91);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // Drawn at its own size from the top-left corner; the label clips what is larger.
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(425, 5, 101, 86);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setTextFormat(Qt::PlainText);
    Image1->setPixmap(QPixmap(":/images/Image1.png"));
    Image1->setAccessibleName("Foto");
    Image1->setAccessibleDescription("Ein Paar handgestrickte Socken mit Wollknäuel und Stricknadel");
}

void TForm1::SetUpCredits() {
    Label6 = MakeLabel(this, "Label6", "Trikolan 1.0", {590, 5});
    Label7 = MakeLabel(this, "Label7", "Sockenrechner", {565, 25});
    Label8 = MakeLabel(this, "Label8", "von oben", {600, 40});
    Label9 = MakeLabel(this, "Label9", "frei für Handstrickerinnen", {530, 80});
    Label9->setFont(CreditFont());
    Label9->adjustSize();
}

void TForm1::SetUpTabOrder() {
    QWidget* const order[] = {Edit3, Edit4, Edit5, Edit1, Edit2, RichEdit1, Button1, Button2, Button3};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The first control in the tab order takes the focus when the window first activates.
    Edit3->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    RichEdit1->Lines().Clear();
    const auto texts = Utf8Texts<QLineEdit>({Edit1, Edit2, Edit3, Edit4, Edit5});
    trikolan::Calculate(m_plan,
                        {View(texts[0]), View(texts[1]), View(texts[2]), View(texts[3]), View(texts[4])});
    WriteInstructions();
}

void TForm1::WriteInstructions() {
    const auto captions = Utf8Texts<QLabel>({Label1, Label2, Label3, Label4, Label5});
    const auto texts = Utf8Texts<QLineEdit>({Edit1, Edit2, Edit3, Edit4, Edit5});
    trikolan::MeasureEcho echo;
    for (std::size_t i = 0; i < echo.size(); ++i)
        echo[i] = {View(captions[i]), View(texts[i])};

    auto& lines = RichEdit1->Lines();
    lines.BeginUpdate();
    trikolan::WriteInstructions(m_plan, echo, [&](std::string_view line) { lines.Add(FromUtf8(line)); });
    lines.EndUpdate();

    RichEdit1->SetSelStart(0);
    RichEdit1->SetSelLength(0);
    RichEdit1->ScrollCaret();
}

void TForm1::InputCheck(QObject* Sender, QChar& Key) {
    if (qobject_cast<QLineEdit*>(Sender) && !trikolan::AcceptsTypedCharacter(Key.unicode()))
        Key = QChar::Null;
}

void TForm1::ValueCheck(QObject* Sender) {
    auto* field = qobject_cast<EditField*>(Sender);
    if (!field)
        return;
    const QByteArray name = field->objectName().toUtf8();
    const QByteArray text = field->text().toUtf8();
    if (const auto warning = trikolan::RangeWarning(View(name), View(text))) {
        trikolan::platform::ShowMessage(FromUtf8(*warning));
        field->ReturnFocus();
    }
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    if (PrintDialog1->Execute())
        PrintDialog1->Target().PrintLines(RichEdit1->Lines(), RichEdit1->font());
}

void TForm1::Button3Click(QObject* /*Sender*/) {
    close();
}
