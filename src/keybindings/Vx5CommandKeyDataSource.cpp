/*
 * Supplies the rows of a table of text functions and the keys bound to each. The current set maps
 * keysets to function names, so a key cell searches it in reverse; nothing is kept here between
 * calls, and a changed set shows at the next one.
 */
#include "keybindings/Vx5CommandKeyDataSource.h"

#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeyDisplayStrings.h"
#include "platform/Localization.h"
#include "views/TextFunctions.h"

Vx5CommandKeyDataSource::Vx5CommandKeyDataSource(Vx5KeyBindingSets &sets) : m_sets(sets) {}

int Vx5CommandKeyDataSource::numberOfRows() const
{
    return int(views::TextFunctions::names().size());
}

QString Vx5CommandKeyDataSource::methodNameAtIndex(int row) const
{
    return views::TextFunctions::names().value(row);
}

QStringList Vx5CommandKeyDataSource::keysetsOfFunction(const QString &name) const
{
    QStringList keysets;
    const views::KeyBindingDictionary set = m_sets.currentSet();
    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        if (it.value() == name)
            keysets.append(it.key());
    }
    // Sorting fixes which keyset lands in which column.
    keysets.sort();
    return keysets;
}

QString Vx5CommandKeyDataSource::keysetOfRow(int row, int column) const
{
    if (column < FirstKeys || column > ThirdKeys)
        return {};
    // value() gives an empty string when the function has fewer keysets.
    return keysetsOfFunction(methodNameAtIndex(row)).value(column - 1);
}

bool Vx5CommandKeyDataSource::shouldEdit(int row, int column) const
{
    if (column < FirstKeys || column > ThirdKeys)
        return false;
    // Filled cells and the first empty one can be edited: with one keyset, columns 1 and 2 pass
    // and 3 does not.
    return keysetsOfFunction(methodNameAtIndex(row)).size() >= column - 1;
}

QString Vx5CommandKeyDataSource::displayText(int row, int column) const
{
    if (column == FunctionColumn) {
        const QString name = methodNameAtIndex(row);
        return platform::localizedString(QStringLiteral("keyCommand"), name);
    }
    return Vx5KeyDisplayStrings::displayStringOfKeyset(keysetOfRow(row, column));
}
