// The Find pane: what happens after a find, sharing of the find string, the regular-expression
// options, escape character and syntax, history lengths, the toolbar field's Return key and the
// mark list's font. Every control writes its key when clicked; the defaults are the only store.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

#include <QFont>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QShowEvent;

class Vx5FindPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5FindPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);

    void dispCurrentStates() override;

    void changeEscapeChar(QObject *sender);
    void changeRegExSyntax(QObject *sender);
    void popRecentFindSelected(QObject *sender);
    void popRecentReplaceSelected(QObject *sender);
    void popToolbarFindModeSelected(QObject *sender);
    // Opens the font dialog on the current result font; its choice comes to changeFont.
    void changeResultFontClicked(QObject *sender);
    void changeFont(const QFont &font);

protected:
    QStringList revertKeys() const override;
    void showEvent(QShowEvent *event) override;

private:
    // A check box that edits a whole BOOL key, or one bit of an integer key.
    struct Switch
    {
        const char *outlet;
        const char *title;
        const char *key;
        quint32 bit; // 0: the whole key is the switch
    };
    static const std::vector<Switch> &switches();
    QCheckBox *switchBox(const char *outlet) const;
    void switchClicked(const Switch &row, QCheckBox *box);
    QComboBox *makeNumberPopUp(const char *name, void (Vx5FindPrefView::*action)(QObject *));
    static void showNumber(QComboBox *popUp, qint64 number);
    void showResultFont(const QFont &font);

    QButtonGroup *m_matrixEscapeChar = nullptr;
    QComboBox *m_popupRegExSyntax = nullptr;
    QComboBox *m_popRecentFind = nullptr;
    QComboBox *m_popRecentReplace = nullptr;
    QComboBox *m_popToolbarFindMode = nullptr;
    QLineEdit *m_fieldResultFont = nullptr;
};
