// The New Document pane: the settings every new document starts from (view, format, header
// and footer, fonts and colours, page margins, ruled paper and document properties). Changes
// reach only documents made afterwards, so the pane posts no change notification.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

#include <QFont>
#include <QList>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QTabWidget;
class QTextEdit;
class QToolButton;
class Vx5ColorWell;
class Vx6RuledPaper;

namespace pageview {
struct RuledPaperEditing;
}

class Vx5NewDocPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5NewDocPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);
    ~Vx5NewDocPrefView() override;

    void dispCurrentStates() override;

    // View and format
    void changeWrapToPgae();
    void changeWinWidth();
    void changeWinHeight();
    void enableInvisibles();
    void changeLineNumberWidth();
    void changeLineNumberUnit();
    void changeRulerUnit();
    void changeViewScale();
    void changePlainOrRich();
    void changeHoriOrVert();
    void changeDocWidthType();
    void changeDocWidth();
    void changeWordwrapping();
    void changeTabWidth();
    void changeWidthUnit();
    void changeTabUnit();
    void dispDocumentWidth();
    void copyWindowSize();

    // Header and footer
    void changeHeaderAndFooter();
    void resetHeaderAndFooter();
    void headerInsertVariable(int item);
    void footerInsertVariable(int item);

    // Fonts and colours; the font panel's choice goes to the font button used last.
    void changeRichFont();
    void changePlainFont();
    void changeBaseFontClicked();
    void changeFont(const QFont &font);
    QFontDialog *fontPanel() const { return m_fontPanel; }

    // Page: margins, printable area, ruled paper, properties
    void unitSelected(int unitIndex);
    int marginUnitIndex() const { return m_marginUnitIndex; }
    void dispAreaSize();
    void dispRuledPaper();
    void useRuledPaperClicked();
    void fitToPageClicked();
    void changeBaseCharacter();
    void changeLineSpacing();
    void changeCellSize();
    void paperTypeSelected();
    void chaneRuleColor();
    void chaneLineThickness();
    void changeNumRows();
    void changeNumColumns();
    void verticalLayoutClicked();
    void dispProperties();
    void changeDocumentProperties(int cell);

    // Reverts: a sender means the user asked, and is told the change waits for the next
    // document.
    void reverToDefaultViewSetting(QObject *sender);
    void reverToDefaultFormatSetting(QObject *sender);
    void reverToDefaultHeaderSetting(QObject *sender);
    void reverToDefaultFontColorSetting(QObject *sender);
    void reverToDefaultMarginSetting(QObject *sender);
    void reverToDefaultProperties();

private:
    enum class FontTarget { None, DocumentFont, RuledPaperFont };

    QWidget *makeViewTab();
    QWidget *makeFormatTab();
    QWidget *makeHeaderTab();
    QWidget *makeFontColorTab();
    QWidget *makePageTab();
    QWidget *makeRuledPaperGroup();
    QWidget *makePropertiesTab();

    void dispViewSettings();
    void dispFormatSettings();
    void dispHeaderAndFooter();
    void dispFontsAndColors();
    void dispMargins();
    void changeMargin(QLineEdit *field, const QString &key);
    void changeFont1(const QFont &font);
    void changeFont2(const QFont &font);
    void openFontPanel(const QFont &font, FontTarget target);
    void storeColor(const QString &key, const QColor &color);
    void revertKeysAndAlert(const QStringList &keys, QObject *sender);
    void fillRuledPaperFields(const Vx6RuledPaper &paper, bool vertical);
    void showRowsAndColumns(int rows, int columns, bool fitted);

    // The ruled paper is edited on a copy of the stored one and written back whole.
    Vx6RuledPaper storedRuledPaper() const;
    void storeRuledPaper(const Vx6RuledPaper &paper);
    void editRuledPaper(const std::function<void(pageview::RuledPaperEditing &)> &edit,
                        bool redisplay = true);

    int m_marginUnitIndex = 1; // centimetres
    double m_docWidth = 0;     // the printable area, points
    double m_docHeight = 0;
    bool m_changingRichFont = false;
    FontTarget m_clickedButton = FontTarget::None;
    QFontDialog *m_fontPanel = nullptr; // owned; a window of its own

    QTabWidget *m_tabs = nullptr;
    // View
    QButtonGroup *m_radioWrapToPage = nullptr;
    QLineEdit *m_fieldWinWidth = nullptr;
    QLineEdit *m_fieldWinHeight = nullptr;
    QCheckBox *m_chkBoxToolBar = nullptr;
    QCheckBox *m_chkBoxRuler = nullptr;
    QCheckBox *m_chkBoxLineNumber = nullptr;
    QCheckBox *m_chkBoxShowControlCode = nullptr;
    QList<QCheckBox *> m_invisibles; // by bit of the mask
    QComboBox *m_popLineNumberWidth = nullptr;
    QComboBox *m_popLineNumberUnit = nullptr;
    QComboBox *m_popRulerUnit = nullptr;
    QComboBox *m_popViewScale = nullptr;
    // Format
    QButtonGroup *m_radioPlainOrRich = nullptr;
    QButtonGroup *m_radioHoriOrVert = nullptr;
    QButtonGroup *m_radioDocWidth = nullptr; // ids are the stored width types
    QLineEdit *m_fieldDocWidth = nullptr;
    QComboBox *m_popWidthUnit = nullptr;
    QComboBox *m_popWordWrapping = nullptr;
    QLineEdit *m_fieldTabWidth = nullptr;
    QComboBox *m_popTabUnit = nullptr;
    QCheckBox *m_chkBoxSpacesForTab = nullptr;
    QLineEdit *m_fieldLineSpace = nullptr;
    QCheckBox *m_chkBoxAutoIndent = nullptr;
    QCheckBox *m_chkBoxWrappedLine = nullptr;
    QLineEdit *m_fieldWrappedLine = nullptr;
    QComboBox *m_popNewDocName = nullptr;
    // Header and footer
    QTextEdit *m_headerTextView = nullptr;
    QTextEdit *m_footerTextView = nullptr;
    // Fonts and colours
    QLineEdit *m_fieldRichSize = nullptr;
    QLineEdit *m_fieldPlainSize = nullptr;
    Vx5ColorWell *m_foreColorWell = nullptr;
    Vx5ColorWell *m_backColorWell = nullptr;
    Vx5ColorWell *m_numberColorWell = nullptr;
    Vx5ColorWell *m_markColorWell = nullptr;
    Vx5ColorWell *m_insertPointColorWell = nullptr;
    Vx5ColorWell *m_selectioColorWell = nullptr;
    QCheckBox *m_chkBoxNumberBackground = nullptr;
    // Page
    QToolButton *m_popMarginUnit = nullptr;
    QMenu *m_marginUnitMenu = nullptr;
    QLineEdit *m_upMargin = nullptr;
    QLineEdit *m_downMargin = nullptr;
    QLineEdit *m_leftMargin = nullptr;
    QLineEdit *m_rightMargin = nullptr;
    QList<QLabel *> m_unitLabels;
    QLineEdit *m_fieldAreaWidth = nullptr;
    QLineEdit *m_fieldAreaHeight = nullptr;
    // Ruled paper
    QCheckBox *m_chkboxUseRuledParper = nullptr;
    QWidget *m_groupRuledParper = nullptr;
    QCheckBox *m_chkboxFitToPage = nullptr;
    QLineEdit *m_fieldBaseFont = nullptr;
    QLineEdit *m_fieldBaseCharacter = nullptr;
    QLineEdit *m_fieldLineSpacing = nullptr;
    QSlider *m_cellSizeSlider = nullptr;
    QComboBox *m_popPaperType = nullptr;
    Vx5ColorWell *m_ruleColorWell = nullptr;
    QLineEdit *m_fieldLineThickness = nullptr;
    QLineEdit *m_fieldNumRows = nullptr;
    QLineEdit *m_fieldNumColumns = nullptr;
    QLineEdit *m_fieldCellWidth = nullptr;
    QLineEdit *m_fieldCellHeight = nullptr;
    QLineEdit *m_charactersInPage = nullptr;
    QCheckBox *m_chkboxVertical = nullptr;
    // Properties: author, company, copyright
    QList<QLineEdit *> m_matrixOfDocumentProperties;
};
