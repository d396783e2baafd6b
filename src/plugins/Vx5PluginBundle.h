// A plug-in bundle: a folder "<name>.plugin" holding one shared library whose embedded
// metadata carries the bundle's versions. Everything here reads files only; no code of the
// plug-in runs until a loader is asked for its root object.
#pragma once

#include <QJsonObject>
#include <QString>

class Vx5PluginBundle
{
public:
    explicit Vx5PluginBundle(const QString &bundlePath);

    QString bundlePath() const { return m_bundlePath; }
    QString fileName() const;
    // The bundle's one shared library; empty when it holds none or more than one.
    QString libraryPath() const { return m_libraryPath; }
    // A library with the editor's plug-in metadata (an interface identifier and a class).
    bool hasPrincipalClass() const;
    // The interface identifier the library's root object was built for.
    QString interfaceIdentifier() const;
    QString shortVersionString() const; // "CFBundleShortVersionString"
    QString version() const;            // "CFBundleVersion"
    // The short version as the single-precision real it is compared as.
    float shortVersion() const;

    // Why the bundle must not be loaded from under the search folder: a bundle, library or
    // folder up to and including the search folder that belongs to neither the user nor root,
    // or that someone else may write to. Empty when it is safe.
    QString unsafeReason(const QString &searchFolder) const;

private:
    QString m_bundlePath;
    QString m_libraryPath;
    QJsonObject m_metaData; // the whole record: "IID", "className", "MetaData"
};
