// The sheet of replace in marks: find and replace strings, ignore case, regular expression,
// the word mode (off while regular expression is on) and the scope, all marks or the selected
// ones. It opens with the find panel's strings and options; its scope stays between uses.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class Vx5SearchField;
class QRadioButton;
class Vx5TextFinder;

class Vx6MarkListReplacePanel : public QDialog
{
    Q_OBJECT
public:
    explicit Vx6MarkListReplacePanel(QWidget *parent = nullptr);

    // The finder's strings and option word into the controls (the scope is left alone).
    void syncFindConditions(Vx5TextFinder &finder);
    void setFindOptions(unsigned word);
    // The word of the controls, with the whole-text bit for the scope "all marks".
    unsigned findOptions() const;
    QString findString() const;
    QString replaceString() const;
    void setStrings(const QString &findString, const QString &replaceString);
    void setAllMarksScope(bool allMarks);

    // Runs when Replace is clicked with a find string.
    void setReplaceHandler(std::function<void()> handler) { m_replaceHandler = std::move(handler); }
    void replaceButtonClicked();
    void regExpressionButtonClicked();

private:
    Vx5SearchField *m_findField;
    Vx5SearchField *m_replaceField;
    QCheckBox *m_ignoreCase;
    QCheckBox *m_regularExpression;
    QComboBox *m_wordMode;
    QRadioButton *m_allMarks;
    QRadioButton *m_selectedMarks;
    std::function<void()> m_replaceHandler;
};
