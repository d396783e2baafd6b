// One pane of the preferences window: its identifier, label, category, icon and view. The
// window owns the panes; the views belong to the preferences controller's window.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

// Set when a language set was added or deleted; the Auto Index pane rebuilds its lists the
// next time it is shown.
extern bool gNeedUpdateAutoIndex;

class Vx6PrefPane
{
public:
    Vx6PrefPane(const QString &identifier, const QString &label, const QString &category,
                QWidget *view, const QString &iconName);

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QString category() const { return m_category; }
    void setCategory(const QString &category) { m_category = category; }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { m_icon = icon; }

    // nullptr when the pane has no view.
    QWidget *mainView() const { return m_mainView; }
    // The first view given stays.
    void setMainView(QWidget *view);

    void willSelect();
    void didSelect() {}
    bool shouldUnselect() const { return true; }
    // Writes what was typed into the view's fields and not yet confirmed.
    void willUnselect();
    void didUnselect() {}

    static void updateAllEditingFieldOf(QWidget *view);

private:
    QString m_identifier;
    QString m_label;
    QString m_category;
    QIcon m_icon;
    QPointer<QWidget> m_mainView;
    bool m_mainViewSet = false;
};
