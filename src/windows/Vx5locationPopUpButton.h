// The toolbar's location control: where the insertion point is, as a character, line,
// paragraph or (in page view) page number, and a field and stepper that move it there.
#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;
class Vx5Document;
class Vx6WindowController;

class Vx5locationPopUpButton : public QWidget
{
    Q_OBJECT
public:
    enum Unit { Character = 0, Line = 1, Paragraph = 2, Page = 3 };

    explicit Vx5locationPopUpButton(Vx6WindowController *windowController,
                                    QWidget *parent = nullptr);

    void updateLocation(qsizetype location);
    void buttonSelected();
    void fieldChanged();
    // One click of the stepper's arrows: +1 up, -1 down.
    void stepperClicked(double value);
    void stepBy(int steps);
    void validateLoactionButton();
    int indexType() const;

    QLineEdit *field() const { return m_field; }
    QComboBox *button() const { return m_button; }
    double stepperValue() const { return m_stepperValue; }

private:
    Vx5Document *currentDocument() const;
    void setUnitEntryEnabled(int index, bool enabled);

    QPointer<Vx6WindowController> m_windowController;
    QLineEdit *m_field;
    QComboBox *m_button;
    QToolButton *m_up;
    QToolButton *m_down;
    double m_stepperValue = 1 << 20; // room both ways; the value itself means nothing
    double m_lastStepperValue = 1 << 20;
};
