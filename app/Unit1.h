#pragma once

#include <QWidget>

#include <cstddef>
#include <memory>
#include <utility>

#include "trikolan/SockPlan.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace trikolan::printing {
class PrintDialog;
} // namespace trikolan::printing

namespace trikolan::widgets {
class EditField;
class RichEdit;
} // namespace trikolan::widgets

// The one window of the program. The five measure fields feed the sock calculation in
// calc/ when "Berechnen" is pressed; the plan comes back as lines in the text area, which
// "Drucken" puts on paper. The window wires controls to these handlers; the handlers
// delegate every computation to calc/ and every detail of the desktop, its controls, its
// boxes and its printers to program/, windowing/, accessibility/, widgets/, boxes/ and
// printing/.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    trikolan::widgets::EditField* Edit1;
    QLabel* Label2;
    trikolan::widgets::EditField* Edit2;
    QGroupBox* GroupBox2;
    QLabel* Label3;
    trikolan::widgets::EditField* Edit3;
    QLabel* Label4;
    trikolan::widgets::EditField* Edit4;
    QLabel* Label5;
    trikolan::widgets::EditField* Edit5;
    QPushButton* Button1;
    trikolan::printing::PrintDialog* PrintDialog1;
    QPushButton* Button2;
    trikolan::widgets::RichEdit* RichEdit1;
    QPushButton* Button3;
    QFrame* Bevel1;
    QLabel* Image1;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;

    void Button1Click(QObject* Sender);
    void InputCheck(QObject* Sender, QChar& Key);
    void ValueCheck(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);

private:
    void SetUpWindow();
    void SetUpFootGroup();
    void SetUpYarnGroup();
    void SetUpButtons();
    void SetUpTextArea();
    void SetUpPicture();
    void SetUpCredits();
    void SetUpTabOrder();
    std::pair<QLabel*, trikolan::widgets::EditField*> MakeMeasure(QWidget* panel, std::size_t row, int top,
                                                                  int fieldLeft);
    QPushButton* MakeButton(const char* name, const QString& text, int top,
                            void (TForm1::*handler)(QObject*));

    void WriteInstructions(const trikolan::MeasureTexts& texts);

    trikolan::SockPlan m_plan;
    std::unique_ptr<trikolan::printing::PrintDialog> m_printDialog;
};

extern TForm1* Form1;
