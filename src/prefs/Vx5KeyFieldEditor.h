// The editor of a key cell of the text-function table: while it edits, it is the capture
// object, so every key press of its window (Ctrl keys included) becomes a stroke of the
// keyset being entered. It ends on Return or Delete over shown text, after a refused third
// stroke, or when focus leaves; the captured keyset then replaces the one the cell showed.
#pragma once

#include "keybindings/Vx5KeyCapture.h"
#include "keybindings/Vx5KeyFieldEdit.h"

#include <QLineEdit>

class Vx5KeyBindPrefView;

class Vx5KeyFieldEditor : public QLineEdit, public Vx5CmdKeyDelegate
{
    Q_OBJECT
public:
    Vx5KeyFieldEditor(Vx5KeyBindPrefView *pane, int row, int column, QWidget *parent);
    ~Vx5KeyFieldEditor() override;

    bool delegate_handleMenuKey(QKeyEvent *event) override;
    // Stores the captured keyset unless it is bound already (then says so); once per edit.
    void endEditing();

signals:
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitEnded();

    Vx5KeyBindPrefView *m_pane;
    Vx5KeyFieldEdit m_edit;
    bool m_committed = false;
    bool m_observingWindow = false;
};
