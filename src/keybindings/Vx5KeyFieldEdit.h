// One edit of a key cell of the text-function table: captures one or two strokes, which
// replace the keyset the cell showed when the edit ends. Delete or Return in a cell that
// shows something ends the edit (Delete also removes the cell's keyset); a third stroke is
// refused and the first two are kept.
#pragma once

#include "views/KeyStroke.h"

#include <QString>

#include <optional>

class Vx5CommandKeyDataSource;

class Vx5KeyFieldEdit
{
public:
    enum class Outcome {
        Captured,       // the stroke was taken; the edit goes on
        Ended,          // Delete or Return ended the edit
        TooManyStrokes, // "Too many key strokes."; the edit has ended with two strokes
        SetIsBuiltIn,   // "System Defaults" cannot be edited; nothing was taken
    };
    struct Commit
    {
        bool stored = false;
        std::optional<QString> duplicateValue; // what the captured keyset is bound to already
    };

    Vx5KeyFieldEdit(Vx5CommandKeyDataSource &table, int row, int column);

    // A stroke with every modifier in its unit (Shift stays there) and the key unshifted.
    Outcome keyArrived(views::KeyStroke stroke);
    // Stores the captured keyset in place of the cell's old one unless it is bound already.
    Commit endEditing();

    QString text() const { return m_text; }
    QString newKeyset() const { return m_newKeyset; }
    QString oldKeyset() const { return m_oldKeyset; }
    bool isEditing() const { return m_editing; }
    std::optional<Commit> lastCommit() const { return m_lastCommit; }

private:
    Vx5CommandKeyDataSource &m_table;
    QString m_methodName;
    QString m_oldKeyset;
    QString m_newKeyset;
    QString m_text;
    bool m_editing = true;
    bool m_replaceText = true; // an edit starts with the whole text selected
    std::optional<Commit> m_lastCommit;
};
