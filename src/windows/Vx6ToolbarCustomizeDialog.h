// The toolbar's customise dialog: the allowed items as copies (so opening it never takes a
// live item out of a toolbar) beside the current set; every change is stored at once and so
// shows in every document window.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QListWidget;
class Vx6WindowController;

class Vx6ToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit Vx6ToolbarCustomizeDialog(Vx6WindowController *controller, QWidget *parent = nullptr);

    QListWidget *paletteList() const { return m_palette; }
    QListWidget *currentList() const { return m_current; }
    QCheckBox *smallSizeBox() const { return m_smallSize; }

    // The dialog's buttons.
    void addSelectedPaletteItem();
    void removeSelectedItem();
    void moveSelectedItem(int by);
    void useDefaultSet();
    void reload();

private:
    void store(const QStringList &identifiers, int selectRow);
    QStringList currentIdentifiers() const;

    QPointer<Vx6WindowController> m_controller;
    QListWidget *m_palette;
    QListWidget *m_current;
    QCheckBox *m_smallSize;
};
