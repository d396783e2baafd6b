// The General pane: the application-wide switches of editing, display and behaviour on three
// tabs ("Edit", "View", "Advanced"); the revert resets the selected tab only.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

#include <QFont>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

class Vx5GeneralPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5GeneralPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);

    void dispCurrentStates() override;
    void reverToDefaultSetting(QObject *sender) override;

    void enableSwapYenAndBackSlash(QObject *sender);
    void enableNonContiguousLayout(QObject *sender);
    void changeStampDate(QObject *sender);
    void changeStampTime(QObject *sender);
    void changeScrollSpeed(QObject *sender);
    void changeCursorShape(QObject *sender);
    void changeDocEndMargin(QObject *sender);
    void changeRecentLimits(QObject *sender);
    void changeRemoteLimits(QObject *sender);
    void changeDirectoryLimits(QObject *sender);
    void changeRulerChar(QObject *sender);
    // Opens the font dialog on the current ruler font; its choice comes to changeFont.
    void changeRulerFont(QObject *sender);
    void changeFont(const QFont &font);

    QTabWidget *generalTabView() const { return m_generalTabView; }

    // How the swap switch reaches the application's key handling at once.
    static std::function<void(bool)> &yenSwapApplier();

protected:
    QStringList revertKeys() const override;
    // The pane shows the stored values each time it is placed in the window.
    void showEvent(QShowEvent *event) override;

private:
    struct Switch;
    static const std::vector<Switch> &switches();
    QWidget *buildEditTab();
    QWidget *buildViewTab();
    QWidget *buildAdvancedTab();
    QCheckBox *addSwitch(const Switch &row);
    QCheckBox *switchBox(const char *outlet) const;
    QComboBox *addPopUp(const char *outlet, void (Vx5GeneralPrefView::*action)(QObject *));
    void switchClicked(const Switch &row, QCheckBox *box);
    bool storeSwitch(const Switch &row, bool on);
    void followUp(int followUp, QObject *sender);
    void changeLimit(QComboBox *popUp, const char *key, QObject *sender);
    void showRulerFont();
    bool askToChangeNewDocumentSettings();

    QTabWidget *m_generalTabView = nullptr;
    QComboBox *m_popStampDate = nullptr;
    QComboBox *m_popStampTime = nullptr;
    QComboBox *m_popScrollSpeed = nullptr;
    QComboBox *m_popCursorShape = nullptr;
    QComboBox *m_popDocEndMargin = nullptr;
    QComboBox *m_popNumOfRecentItems = nullptr;
    QComboBox *m_popNumOfRemoteItems = nullptr;
    QComboBox *m_popNumOfDirectoryItems = nullptr;
    QLineEdit *m_fieldRulerChar = nullptr;
    QLineEdit *m_fieldRulerSize = nullptr;
};
