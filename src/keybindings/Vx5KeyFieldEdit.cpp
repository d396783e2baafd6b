/*
 * Runs one edit of a key cell: strokes gather in m_newKeyset, with their shown form in m_text,
 * until Delete, Return or a third stroke calls endEditing. That puts the new keyset in place of
 * the old one in the current user set.
 */
#include "keybindings/Vx5KeyFieldEdit.h"

#include "keybindings/Vx5CommandKeyDataSource.h"
#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeyDisplayStrings.h"
#include "keybindings/Vx5KeysetConversion.h"

namespace {
constexpr char16_t kDeleteKey = 0x7F;
constexpr char16_t kReturnKey = 0x0D;
} // namespace

Vx5KeyFieldEdit::Vx5KeyFieldEdit(Vx5CommandKeyDataSource &table, int row, int column)
    : m_table(table), m_methodName(table.methodNameAtIndex(row)),
      m_oldKeyset(table.keysetOfRow(row, column)),
      m_text(Vx5KeyDisplayStrings::displayStringOfKeyset(m_oldKeyset))
{
}

Vx5KeyFieldEdit::Outcome Vx5KeyFieldEdit::keyArrived(views::KeyStroke stroke)
{
    if (m_table.sets().currentName().isEmpty())
        return Outcome::SetIsBuiltIn;
    // In a cell that shows nothing, Delete and Return are captured as ordinary strokes.
    if (stroke.character == kDeleteKey && !m_text.isEmpty()) {
        m_table.sets().removeKeyset(m_oldKeyset);
        m_newKeyset.clear(); // Delete means removal: strokes typed before it are dropped
        m_text.clear();
        endEditing();
        return Outcome::Ended;
    }
    if (stroke.character == kReturnKey && !m_text.isEmpty()) {
        endEditing();
        return Outcome::Ended;
    }
    // A stroke takes two code units, so four mean two strokes.
    if (m_newKeyset.size() >= 4) {
        endEditing();
        return Outcome::TooManyStrokes;
    }
    const quint32 flags = Vx5KeysetConversion::charToModifierFlag(stroke.modifier);
    const QString strokeText =
        Vx5KeyDisplayStrings::displayStringFromEvent(stroke.character, flags) + QLatin1Char(' ');
    if (m_replaceText) {
        m_newKeyset = stroke.keyset();
        m_text = strokeText;
        m_replaceText = false;
    } else {
        m_newKeyset += stroke.keyset();
        m_text += strokeText;
    }
    return Outcome::Captured;
}

Vx5KeyFieldEdit::Commit Vx5KeyFieldEdit::endEditing()
{
    Commit commit;
    // A second call changes nothing and repeats the first result.
    if (!m_editing)
        return m_lastCommit.value_or(commit);
    m_editing = false;
    Vx5KeyBindingSets &sets = m_table.sets();
    if (!m_newKeyset.isEmpty()) {
        // Checked before the old keyset is removed, so a refused edit leaves the cell's binding
        // intact. Typing the cell's own keyset again counts as a duplicate too.
        commit.duplicateValue = sets.boundValue(m_newKeyset);
        if (!commit.duplicateValue) {
            if (!m_oldKeyset.isEmpty())
                sets.removeKeyset(m_oldKeyset);
            commit.stored = sets.addKeyset(m_newKeyset, m_methodName);
            m_newKeyset.clear();
        }
    }
    // keyArrived drops the returned value, so its callers read the result through lastCommit.
    m_lastCommit = commit;
    return commit;
}
