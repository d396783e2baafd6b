// The ruled-paper sheet of one document: turns the paper on or off and sets its base font and
// character, spacing, rows and columns, fitting, type, rule colour and thickness on a copy of
// the document's settings, which the document takes only when the user sets it. Drawn paper
// then takes the text with it (after asking, for rich text).
#pragma once

#include "pageview/Vx6RuledPaper.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFontDialog;
class QGroupBox;
class QLineEdit;
class QSlider;
class Vx5ColorWell;
class Vx5Document;

namespace pageview {
struct RuledPaperEditing;
}

class Vx5RuledPaperSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5RuledPaperSheet(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    // A copy of the settings to edit; every control shows it.
    void setMyRuledPaper(const Vx6RuledPaper &paper);
    const Vx6RuledPaper &ruledPaper() const { return m_ruledPaper; }
    void dispRuledPaper();

    void useRuledPaperClicked();
    void changeBaseFontClicked();
    void changeFont(const QFont &font);
    void changeBaseCharacter();
    void changeLineSpacing();
    void fitToPageClicked();
    void paperTypeSelected();
    void chaneRuleColor();
    void chaneLineThickness();
    void changeCellSize();
    void changeNumRows();
    void changeNumColumns();
    // Takes what the fields hold that is within limits.
    void getValues();
    void setClicked();
    void cancelClicked();

    QCheckBox *useCheckBox() const { return m_chkboxUseRuledParper; }
    QGroupBox *ruledPaperBox() const { return m_ruledPaperBox; }
    QLineEdit *baseFontField() const { return m_fieldBaseFont; }
    QLineEdit *baseCharacterField() const { return m_fieldBaseCharacter; }
    QLineEdit *lineSpacingField() const { return m_fieldLineSpacing; }
    QLineEdit *rowsField() const { return m_fieldNumRows; }
    QLineEdit *columnsField() const { return m_fieldNumColumns; }
    QLineEdit *charactersField() const { return m_charactersInPage; }
    QLineEdit *cellWidthField() const { return m_fieldCellWidth; }
    QLineEdit *cellHeightField() const { return m_fieldCellHeight; }
    QLineEdit *lineThicknessField() const { return m_fieldLineThickness; }
    QCheckBox *fitToPageCheckBox() const { return m_chkboxFitToPage; }
    QComboBox *paperTypePopup() const { return m_popPaperType; }
    Vx5ColorWell *ruleColorWell() const { return m_ruleColorWell; }
    QSlider *cellSizeSlider() const { return m_cellSizeSlider; }
    QFontDialog *fontPanel() const;

private:
    bool vertical() const;
    pageview::RuledPaperEditing editing();
    void showRowsAndColumns(int rows, int columns, bool fitted);
    void finishSetting();

    QPointer<Vx5Document> m_document;
    Vx6RuledPaper m_ruledPaper;
    double m_docWidth = 0;
    double m_docHeight = 0;
    QCheckBox *m_chkboxUseRuledParper;
    QGroupBox *m_ruledPaperBox;
    QLineEdit *m_fieldBaseFont;
    QLineEdit *m_fieldBaseCharacter;
    QLineEdit *m_fieldCellWidth;
    QLineEdit *m_fieldCellHeight;
    QLineEdit *m_fieldLineSpacing;
    QLineEdit *m_fieldNumColumns;
    QLineEdit *m_fieldNumRows;
    QCheckBox *m_chkboxFitToPage;
    QComboBox *m_popPaperType;
    Vx5ColorWell *m_ruleColorWell;
    QLineEdit *m_fieldLineThickness;
    QSlider *m_cellSizeSlider;
    QLineEdit *m_charactersInPage;
    QPointer<QFontDialog> m_fontPanel;
};
