/*
 * Turns a property list into a dictionary from keysets to text function names. readTextBindings
 * picks and reads the file, bindingsFromData parses it, and two helpers translate the key and the
 * value of each entry. Either helper reports an unusable entry with an empty string, which drops
 * that entry without an error.
 */
#include "views/KeyBindingFile.h"

#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "views/TextFunctions.h"

#include <QFile>
#include <QFileInfo>

namespace views::KeyBindingFile {

namespace {
char16_t modifierOfPrefix(QChar prefix)
{
    switch (prefix.unicode()) {
    case u'$':
        return modifierUnit::shift;
    case u'^':
        return modifierUnit::control;
    case u'~':
        return modifierUnit::option;
    case u'@':
        return modifierUnit::command;
    default:
        return 0; // "#" (keypad) and unknown prefixes carry no modifier unit
    }
}

QString functionOfValue(const QVariant &value)
{
    QVariant candidate = value;
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        candidate = list.isEmpty() ? QVariant() : list.first();
    }
    // An empty array leaves an invalid variant, which fails this test as well.
    if (candidate.typeId() != QMetaType::QString)
        return {};
    const QString name = candidate.toString();
    return TextFunctions::isTextFunction(name) ? name : QString();
}
} // namespace

QString keysetOfKey(const QString &key)
{
    if (key.isEmpty())
        return {};
    char16_t modifier = 0;
    // The last character is left out because it is the key even when it looks like a prefix: "^$"
    // is control with the $ key, and "$" alone has no modifier.
    for (qsizetype i = 0; i + 1 < key.size(); ++i)
        modifier |= modifierOfPrefix(key.at(i));
    return KeyStroke{modifier ? modifier : modifierUnit::none, key.back().unicode()}.keyset();
}

Result bindingsFromData(const QByteArray &data)
{
    Result result;
    const platform::PropertyListReadResult read = platform::PropertyList::fromData(data);
    if (!read) {
        result.error = read.error;
        return result;
    }
    if (read.value->typeId() != QMetaType::QVariantMap) {
        result.error = QStringLiteral("the key-binding file is not a dictionary");
        return result;
    }
    const QVariantMap entries = read.value->toMap();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString keyset = keysetOfKey(it.key());
        const QString function = functionOfValue(it.value());
        if (!keyset.isEmpty() && !function.isEmpty())
            result.bindings.insert(keyset, function);
    }
    return result;
}

KeyBindingDictionary readTextBindings(const QString &userFile)
{
    // The choice rests on existence alone: when the user's file exists but cannot be opened or
    // parsed, the result is empty and the standard table is not read in its place.
    QFile file(!userFile.isEmpty() && QFile::exists(userFile) ? userFile : standardTablePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("StandardKeyBinding.dict not found.");
        return {};
    }
    const Result read = bindingsFromData(file.readAll());
    if (!read.error.isEmpty())
        qWarning("%s: %s", qPrintable(file.fileName()), qPrintable(read.error));
    return read.bindings;
}

const QString &standardTablePath()
{
    static const QString path = QStringLiteral(":/keybindings/StandardKeyBinding.dict");
    return path;
}

QString userFilePath()
{
    // The file is looked for beside the defaults store, so its folder follows the store's path.
    const QFileInfo store(platform::UserDefaults::standardStorePath());
    return store.absolutePath() + QStringLiteral("/DefaultKeyBinding.dict");
}

} // namespace views::KeyBindingFile
