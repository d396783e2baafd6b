// Loads the find panel for the find model: builds the panel, its history and pattern menus and
// the stored lists, shows the saved options in it, joins its fields to the mirroring, wires its
// buttons to the model's commands and records the model's histories.
#pragma once

#include "find/Vx5FindHistoryRecorder.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QTextBrowser;
class Vx5FindHistory;
class Vx5FindPanelMenus;
class Vx5MultiReplaceController;
class Vx5TextFinder;
class Vx5TextFinderPanel;

class Vx5FindPanelController : public QObject, public Vx5FindHistoryRecorder
{
    Q_OBJECT
public:
    // Makes loadUI of every finder build its panel with this controller (once is enough).
    static void installPanelLoader();
    // The controller of a finder whose panel is loaded, else nullptr.
    static Vx5FindPanelController *of(Vx5TextFinder *finder);

    explicit Vx5FindPanelController(Vx5TextFinder *finder);
    ~Vx5FindPanelController() override;

    Vx5TextFinderPanel *panel() const { return m_panel.get(); }
    Vx5FindHistory *history() const { return m_history; }
    Vx5FindPanelMenus *menus() const { return m_menus; }
    Vx5MultiReplaceController *multiReplace() const { return m_multiReplace; }

    // Loads the panel first when needed.
    static Vx5TextFinderPanel *findPanel(Vx5TextFinder *finder);
    // Shows the panel as the active window, the find field's insertion point at 0.
    static void orderFrontFindPanel(Vx5TextFinder *finder);
    // Runs a command of the model by its name, as a menu item or button does; false when the
    // model has no such command.
    static bool performCommand(Vx5TextFinder *finder, const char *name, QAction *sender = nullptr);

    void regExpHelpButtonClicked();
    QWidget *regExpHelpWindow() const;

    void regsterFindHistoryWithReplace(bool withReplace) override;
    void regsterReplaceHistory() override;

private:
    void loadUI();
    void awakeFromNib();
    void connectButtons();

    Vx5TextFinder *m_finder;
    std::unique_ptr<Vx5TextFinderPanel> m_panel;
    Vx5FindHistory *m_history = nullptr;
    Vx5FindPanelMenus *m_menus = nullptr;
    Vx5MultiReplaceController *m_multiReplace = nullptr;
    std::unique_ptr<QTextBrowser> m_regExpHelp;
};
