// The encodings panel: a checklist of every available encoding (the offered ones checked) and
// the buttons Clear All, Select All and Revert. Each change goes through Vx5EncodingManager.
// It stays usable while a modal dialog runs: it then opens as a child of that dialog.
#pragma once

#include <QPointer>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

class Vx5EncodingsPanel : public QWidget
{
    Q_OBJECT
public:
    // The one panel, made on first use.
    static Vx5EncodingsPanel *sharedPanel();
    // Brings the panel to the front with the checklist showing the offered list.
    static void showPanel();

    QListWidget *checklist() const { return m_checklist; }
    // The rows' states from the offered list.
    void refreshChecklist();

private:
    Vx5EncodingsPanel();
    void setupEncodingsList();
    void rowChanged(QListWidgetItem *item);
    void placeBesideActiveWindow();
    void attachToModalWindow();
    void detachFromModalWindow();

    QListWidget *m_checklist;
    QPointer<QWidget> m_modalParent;
    bool m_refreshing = false;
};
