// What the save panel's two format accessories share: a format pop-up whose item data is the
// item's tag, and the panel whose required extension the chosen format sets.
#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

class QComboBox;
class Vx5SavePanel;

class Vx5SaveFormatAccessory : public QWidget
{
    Q_OBJECT
public:
    using Item = std::pair<QString, int>; // title, tag

    QComboBox *popupDocFormat() const { return m_popup; }
    void setPanel(Vx5SavePanel *panel);
    int selectedTag() const;
    // The pop-up's action: the panel follows the chosen format.
    virtual void formatChanged() = 0;

protected:
    Vx5SaveFormatAccessory(const QList<Item> &items, const QString &popupName, QWidget *parent);
    void selectTag(int tag);
    // Removes every item whose tag is not listed; an empty list keeps them all.
    void keepOnlyTags(const QList<int> &tags);
    Vx5SavePanel *panel() const;

private:
    QComboBox *m_popup;
    QPointer<Vx5SavePanel> m_panel;
};
