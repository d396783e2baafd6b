// The document-width sheet: the width mode (window, fixed, paper, no wrapping) and the fixed
// width in a ruler unit, shown without the text padding.
#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class Vx5Document;

class Vx5DocWidthSheet : public QDialog
{
    Q_OBJECT
public:
    // The cells' tags.
    enum Cell { WindowWidth = 0, PaperWidth = 1, FixedWidth = 2, NoWrapping = 3 };
    static int modeForCell(int cell);
    static int cellForMode(int mode);

    explicit Vx5DocWidthSheet(QWidget *parent = nullptr);

    void setupWithDocument(Vx5Document *document);
    void radioButtonClicked();
    void changeUnit();
    void changeWidth();
    // False (with a beep, the sheet staying up) for a width of zero or less.
    bool setClicked();
    void cancelClicked();

    QButtonGroup *radioMatrix() const { return m_radioMatrix; }
    QLineEdit *widthField() const { return m_widthField; }
    QComboBox *unitPopup() const { return m_popUnit; }
    QString fontNameText() const;
    void selectCell(int cell);
    int selectedCell() const;
    bool isMatrixEnabled() const;

private:
    double shownWidth(double documentWidth) const;
    std::optional<double> storedWidth() const;
    void showWidth();

    QPointer<Vx5Document> m_document;
    QButtonGroup *m_radioMatrix;
    QLineEdit *m_widthField;
    QComboBox *m_popUnit;
    QLabel *m_fontNameField;
    double m_docWidth = 0; // points, padding included
};
