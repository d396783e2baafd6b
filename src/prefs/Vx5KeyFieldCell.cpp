/*
 * Bridges Qt's item editing to the key editor: it makes the editor for a cell, closes it when it
 * reports finished, and ends its capture when the view asks for the data.
 */
#include "prefs/Vx5KeyFieldCell.h"

#include "prefs/Vx5KeyFieldEditor.h"

Vx5KeyFieldCell::Vx5KeyFieldCell(Vx5KeyBindPrefView *pane, QObject *parent)
    : QStyledItemDelegate(parent), m_pane(pane)
{
}

QWidget *Vx5KeyFieldCell::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    auto *editor = new Vx5KeyFieldEditor(m_pane, index.row(), index.column(), parent);
    // createEditor is const, but closeEditor has to be emitted on a non-const delegate.
    auto *cell = const_cast<Vx5KeyFieldCell *>(this);
    connect(editor, &Vx5KeyFieldEditor::finished, cell,
            [cell, editor] { emit cell->closeEditor(editor, QAbstractItemDelegate::NoHint); });
    return editor;
}

void Vx5KeyFieldCell::setEditorData(QWidget *, const QModelIndex &) const
{
    // The editor shows what it captures; the model's text would undo that.
}

void Vx5KeyFieldCell::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    // Harmless after a finished edit, because endEditing returns at once when already committed.
    if (auto *keyEditor = qobject_cast<Vx5KeyFieldEditor *>(editor))
        keyEditor->endEditing();
}
