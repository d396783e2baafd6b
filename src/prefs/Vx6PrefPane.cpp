/*
 * Holds one pane of the preferences window and does the work due when it is shown or left. Showing
 * Auto Index rebuilds its lists if the shared flag asks for it, and leaving a pane commits its
 * open fields.
 */
#include "prefs/Vx6PrefPane.h"

#include "prefs/Vx6PrefCommitWalk.h"
#include "prefs/Vx6PrefIcons.h"

bool gNeedUpdateAutoIndex = false;

Vx6PrefPane::Vx6PrefPane(const QString &identifier, const QString &label, const QString &category,
                         QWidget *view, const QString &iconName)
    : m_identifier(identifier), m_label(label), m_category(category),
      m_icon(Vx6PrefIcons::imageNamed(iconName))
{
    setMainView(view);
}

void Vx6PrefPane::setMainView(QWidget *view)
{
    if (m_mainViewSet || !view)
        return;
    m_mainView = view;
    m_mainViewSet = true;
}

void Vx6PrefPane::willSelect()
{
    // Without a view the flag stays set, so the rebuild is done at a later selection.
    if (m_identifier != QLatin1String("AutoIndex") || !gNeedUpdateAutoIndex || !m_mainView)
        return;
    // By name: the Auto Index pane lives with the language sets.
    QMetaObject::invokeMethod(m_mainView, "setupIndexPopupButton");
    QMetaObject::invokeMethod(m_mainView, "updateIndexTable");
    gNeedUpdateAutoIndex = false;
}

void Vx6PrefPane::willUnselect()
{
    updateAllEditingFieldOf(m_mainView);
}

void Vx6PrefPane::updateAllEditingFieldOf(QWidget *view)
{
    Vx6PrefCommitWalk::commitEditingFields(view);
}
