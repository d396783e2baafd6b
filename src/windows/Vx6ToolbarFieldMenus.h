// The menus of the toolbar's search and replace fields, opened by the fields' leading
// buttons: the find (or replace) commands, the history of strings, and "Clear History". They
// are built each time they open, so they always show the finder's current history.
#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class Vx5SearchField;
class Vx6WindowController;

class Vx6ToolbarFieldMenus : public QObject
{
    Q_OBJECT
public:
    Vx6ToolbarFieldMenus(Vx6WindowController *controller, Vx5SearchField *searchField,
                         Vx5SearchField *replaceField);

    // The shared finder with its panel loaded, as every toolbar find command wants it.
    static class Vx5TextFinder *loadedFinder();

    QMenu *searchMenu() const { return m_searchMenu; }
    QMenu *replaceMenu() const { return m_replaceMenu; }
    void setupFindHistoryMenu();
    void setupReplaceHistoryMenu();

private:
    void findMenuSelected(int tag);
    void replaceMenuSelected(int tag);
    void findHistorySelected(int index);
    void replaceHistorySelected(int index);
    QString mainMenuTitle(int tag) const;
    void refocusTextSoon();

    QPointer<Vx6WindowController> m_controller;
    QPointer<Vx5SearchField> m_searchField;
    QPointer<Vx5SearchField> m_replaceField;
    QMenu *m_searchMenu;
    QMenu *m_replaceMenu;
};
