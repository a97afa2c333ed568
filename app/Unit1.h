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

    // The controls keep the names of the form's layout. What each is, as the window shows
    // it from left to right (the foot's group first, then the yarn's):
    //
    //   name          caption or text                role
    //   GroupBox2     "Fußmaße"                      the foot's measures, top left
    //   Label3        "Umfang am Spann"              caption of Edit3
    //   Edit3         "28"                           instep circumference in cm; first in the tab order
    //   Label4        "Höhe Schaft"                  caption of Edit4
    //   Edit4         "15"                           leg height in cm
    //   Label5        "Fußlänge komplett"            caption of Edit5
    //   Edit5         "25"                           whole foot length in cm
    //   GroupBox1     "Wolle"                        the yarn's gauge, right of GroupBox2
    //   Label1        "Maschen / 10cm"               caption of Edit1
    //   Edit1         "22"                           stitches per 10 cm
    //   Label2        "Reihen / 10cm"                caption of Edit2
    //   Edit2         "30"                           rows per 10 cm
    //   Button1       "Berechnen"                    calculates the plan into RichEdit1
    //   Button2       "Drucken"                      prints RichEdit1's lines through PrintDialog1
    //   Button3       "Ende"                         closes the window
    //   PrintDialog1  (not shown)                    the printer choice, loaded with printing
    //   Bevel1        (frame)                        raised frame around Image1
    //   Image1        photograph                     the socks, right of the buttons
    //   Label6        "Trikolan " and the version    credits at the top right, the title first
    //   Label7        "Sockenrechner"
    //   Label8        "von oben"
    //   Label9        "frei für Handstrickerinnen"   under them, in the smaller credit face
    //   RichEdit1     (empty)                        the read-only instructions, the lower part
    //
    // The fields' names, captions, defaults and bounds come from calc's MeasureTable.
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
