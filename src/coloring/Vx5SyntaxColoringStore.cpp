/*
 * Holds the tree of language sets in memory and moves it between the property list files and its
 * readers. Loading tries the user's file, then the factory file, and both pass through the schema
 * before they replace the tree. Setters that change one part take a copy of the set, alter it and
 * store the whole set again, so it is normalized once more. Changes of the tree raise the revision
 * and emit changed(), but reach the disk only when saveColoringDictionary() is called.
 */
#include "coloring/Vx5SyntaxColoringStore.h"

#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5LanguageSetSchema.h"
#include "platform/MoveAside.h"
#include "platform/PropertyList.h"
#include "platform/Regex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString kSyntaxColoringFileName = QStringLiteral("SyntaxColoring.plist");

// Keeps the path in a function-local static, which is built on first use and so does not depend on
// the order in which static objects are initialized.
QString &factorySetsPathOverride()
{
    static QString path;
    return path;
}

void logSchemaProblems(const QString &path, const QStringList &problems)
{
    for (const QString &problem : problems)
        qWarning("%s: %s", qUtf8Printable(path), qUtf8Printable(problem));
}

// Fails only when the file cannot be read or its root is no dictionary; smaller schema problems
// are logged and the rest is kept. The error pointer is written without a check and must not be
// null. An empty dictionary counts as success, so an empty user file of that kind hides the
// factory sets.
std::optional<QVariantMap> readSetsDictionary(const QString &path, QString *error)
{
    const platform::PropertyListReadResult read = platform::PropertyList::readFile(path);
    if (!read) {
        *error = read.error;
        return std::nullopt;
    }
    if (read.value->typeId() != QMetaType::QVariantMap) {
        *error = QStringLiteral("the root is not a dictionary");
        return std::nullopt;
    }
    QStringList problems;
    QVariantMap sets = Vx5LanguageSetSchema::normalizedRoot(*read.value, &problems);
    logSchemaProblems(path, problems);
    return sets;
}
} // namespace

Vx5SyntaxColoringStore &Vx5SyntaxColoringStore::sharedInstance()
{
    // Allocated once and not deleted, so the store stays usable while other static objects are
    // being destroyed at exit.
    static Vx5SyntaxColoringStore *store = new Vx5SyntaxColoringStore;
    return *store;
}

Vx5SyntaxColoringStore::Vx5SyntaxColoringStore()
{
    reload();
}

QString Vx5SyntaxColoringStore::userFilePath()
{
    // The support folder of the application floor, "$XDG_DATA_HOME/Vellox X".
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vellox X/") + kSyntaxColoringFileName;
}

QString Vx5SyntaxColoringStore::factoryFilePath()
{
    const QString &override = factorySetsPathOverride();
    return override.isEmpty() ? QStringLiteral(":/languagesets/") + kSyntaxColoringFileName
                              : override;
}

void Vx5SyntaxColoringStore::setFactoryFilePath(const QString &path)
{
    factorySetsPathOverride() = path;
}

std::optional<QVariantMap> Vx5SyntaxColoringStore::loadColoringDictionary()
{
    const QString userPath = userFilePath();
    if (QFileInfo::exists(userPath)) {
        QString error;
        if (std::optional<QVariantMap> sets = readSetsDictionary(userPath, &error))
            return sets;
        // Done before falling back, because the factory sets then become the tree and a later save
        // writes them to this same path.
        const std::optional<QString> aside = platform::moveAside(userPath);
        qWarning("%s does not read (%s); %s", qUtf8Printable(userPath), qUtf8Printable(error),
                 aside ? qUtf8Printable(QStringLiteral("moved aside to ") + *aside)
                       : "it could not be moved aside");
    }
    std::optional<QVariantMap> factory = loadDefaultColoringDictionary();
    if (!factory)
        qWarning("SyntaxColoring.plist not found.");
    return factory;
}

std::optional<QVariantMap> Vx5SyntaxColoringStore::loadDefaultColoringDictionary()
{
    QString error;
    return readSetsDictionary(factoryFilePath(), &error);
}

QVariantMap Vx5SyntaxColoringStore::makeColoringDictionaryMutable(const QVariant &root)
{
    QStringList problems;
    QVariantMap sets = Vx5LanguageSetSchema::normalizedRoot(root, &problems);
    logSchemaProblems(QStringLiteral("language sets"), problems);
    return sets;
}

// The overlay is one level deep: an imported rule array replaces the existing one whole, and rules
// are not combined. A set that went through normalizedSet has a rule array and a completion
// dictionary, so as the import it would replace both; to keep the existing words the import must
// lack that key.
QVariantMap Vx5SyntaxColoringStore::mergedSet(const QVariantMap &existing,
                                              const QVariantMap &imported)
{
    QVariantMap merged = existing;
    for (auto it = imported.constBegin(); it != imported.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    return merged;
}

void Vx5SyntaxColoringStore::reload()
{
    replaceTree(loadColoringDictionary().value_or(QVariantMap()));
}

void Vx5SyntaxColoringStore::setColoringDictionary(const QVariant &root)
{
    replaceTree(makeColoringDictionaryMutable(root));
}

// The one way in for a whole new tree, used by loading and by replacing, so that neither can skip
// the change notice.
void Vx5SyntaxColoringStore::replaceTree(QVariantMap sets)
{
    m_sets = std::move(sets);
    noteChange();
}

void Vx5SyntaxColoringStore::noteChange()
{
    // Counted up before the signal, so a slot that asks for revision() already sees the new
    // number.
    ++m_revision;
    emit changed();
}

QStringList Vx5SyntaxColoringStore::setNames() const
{
    QStringList names = m_sets.keys();
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Names equal but for case are ordered by their characters, "C" before "c", which gives a
        // fixed order for any group of names.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

// Counts as a change even if the set is equal to the stored one. Problems in the set are logged
// and do not stop it from being stored.
void Vx5SyntaxColoringStore::setSyntaxSet(const QString &name, const QVariant &set)
{
    QStringList problems;
    m_sets.insert(name, Vx5LanguageSetSchema::normalizedSet(name, set, &problems));
    logSchemaProblems(QStringLiteral("set \"%1\"").arg(name), problems);
    noteChange();
}

void Vx5SyntaxColoringStore::removeSyntaxSet(const QString &name)
{
    // Removing an unknown name changes nothing, so readers are not told to rebuild.
    if (m_sets.remove(name) > 0)
        noteChange();
}

QVariantList Vx5SyntaxColoringStore::ruleArray(const QString &name) const
{
    return syntaxSet(name).value(QLatin1String(languageset::ruleArray)).toList();
}

// Matches the patterns against the file name alone, without folders. Sets are tried in the order
// of setNames() and the first match wins, so if "Alpha" and "beta" both match a file, "Alpha" is
// chosen.
std::optional<QString> Vx5SyntaxColoringStore::coloringSyntaxNameFor(const QString &path) const
{
    const QString lastComponent = QFileInfo(path).fileName();
    // A path that ends in a slash has no file name and gets no set.
    if (lastComponent.isEmpty())
        return std::nullopt;
    for (const QString &name : setNames()) {
        const QString pattern =
            syntaxSet(name).value(QLatin1String(languageset::targetFiles)).toString();
        // A set without a pattern is skipped here and is not a candidate for any file.
        if (pattern.isEmpty())
            continue;
        const platform::Regex regex(pattern, platform::Regex::IgnoreCase);
        // A pattern that does not compile rules out its own set only; the search goes on with the
        // next one.
        if (regex.isValid() && regex.firstMatch(lastComponent))
            return name;
    }
    return std::nullopt;
}

// An unknown set, or one without the switch, gives false.
bool Vx5SyntaxColoringStore::isContinous(const QString &name) const
{
    return syntaxSet(name).value(QLatin1String(languageset::continuousColoring)).toBool();
}

std::optional<QVariantMap> Vx5SyntaxColoringStore::completionDictionary(const QString &name) const
{
    if (!hasSet(name))
        return std::nullopt;
    return syntaxSet(name).value(QLatin1String(languageset::completionDictionary)).toMap();
}

// An unknown name is ignored, so this cannot create a set. The dictionary is normalized on the way
// in: what is read back has its words sorted and elements that are no strings removed.
void Vx5SyntaxColoringStore::setCompletionDictionary(const QString &name,
                                                     const QVariantMap &dictionary)
{
    if (!hasSet(name))
        return;
    QVariantMap set = syntaxSet(name);
    set.insert(QLatin1String(languageset::completionDictionary), dictionary);
    setSyntaxSet(name, set);
}

std::optional<QVariantList> Vx5SyntaxColoringStore::autoIndexRows(const QString &name) const
{
    // The copy has to be a named local, since the iterator below points into it.
    const QVariantMap set = syntaxSet(name);
    const auto rows = set.constFind(QLatin1String(languageset::autoIndexArray));
    if (rows == set.constEnd())
        return std::nullopt;
    return rows->toList();
}

// Storing an empty list is not the same as having no rows: afterwards autoIndexRows() answers an
// empty list instead of nothing.
void Vx5SyntaxColoringStore::setAutoIndexRows(const QString &name, const QVariantList &rows)
{
    if (!hasSet(name))
        return;
    QVariantMap set = syntaxSet(name);
    set.insert(QLatin1String(languageset::autoIndexArray), rows);
    setSyntaxSet(name, set);
}

bool Vx5SyntaxColoringStore::saveColoringDictionary()
{
    const QString path = userFilePath();
    QString error;
    // The folder is created first because it may not exist before the first save; if that fails,
    // no write is attempted.
    const bool saved =
        QDir().mkpath(QFileInfo(path).absolutePath()) &&
        platform::PropertyList::writeFile(path, m_sets, platform::PropertyListFormat::Xml, &error);
    if (!saved)
        qWarning("Failed to save SyntaxColoring.plist. %s", qUtf8Printable(error));
    return saved;
}

// Changes in memory that were not saved are lost as well, because reload() replaces the whole
// tree.
void Vx5SyntaxColoringStore::revertToDefault()
{
    const QString path = userFilePath();
    if (QFileInfo::exists(path))
        QFile::remove(path);
    reload();
}

// The comparison is exact and respects case, so "RedColor" gives nothing.
std::optional<QColor> colorFromString(const QString &name)
{
    static const QList<std::pair<QString, QColor>> named = {
        {QStringLiteral("redColor"), QColor::fromRgbF(1, 0, 0)},
        {QStringLiteral("grayColor"), QColor::fromRgbF(0.5, 0.5, 0.5)},
        {QStringLiteral("blueColor"), QColor::fromRgbF(0, 0, 1)},
        {QStringLiteral("greenColor"), QColor::fromRgbF(0, 1, 0)},
        {QStringLiteral("blackColor"), QColor::fromRgbF(0, 0, 0)},
    };
    for (const auto &[key, color] : named) {
        if (key == name)
            return color;
    }
    return std::nullopt;
}
