// The editor's tab of the print dialog: invisible marks, header, footer, colours and line
// numbers of the print about to be made. The choices are the print defaults, shared with the
// Print pane; each tells the other of a change so both stay current.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

// Posted by the Print pane after it changed an option; every print tab reads them again.
inline const QString kVx5NeedsUpdatePrintSheet = QStringLiteral("Vx5NeedsUpdatePrintSheet");
// Posted by a print tab after it changed an option; the Print pane reads them again.
inline const QString kVx5NeedsUpdatePrintPref = QStringLiteral("Vx5NeedsUpdatePrintPref");

class Vx5PrintAccessoryView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5PrintAccessoryView(QWidget *parent = nullptr);
    ~Vx5PrintAccessoryView() override;

    // The controls show the stored options.
    void setDefaultState();

    QCheckBox *chkboxInvisibles() const { return m_invisibles; }
    QCheckBox *chkboxHeader() const { return m_header; }
    QCheckBox *chkboxFooter() const { return m_footer; }
    // Item index = mode number.
    QComboBox *popColors() const { return m_colors; }
    QComboBox *popNumbers() const { return m_numbers; }

    // The titles of the colour and number modes, in mode order (shared with the Print pane).
    static QStringList colorModeTitles();
    static QStringList numberModeTitles();

private:
    QCheckBox *addSwitch(const char *title, const char *key);
    QComboBox *addPopup(const QStringList &titles, const char *key);
    void optionChanged(const char *key, const QVariant &value);

    QCheckBox *m_invisibles = nullptr;
    QCheckBox *m_header = nullptr;
    QCheckBox *m_footer = nullptr;
    QComboBox *m_colors = nullptr;
    QComboBox *m_numbers = nullptr;
};
