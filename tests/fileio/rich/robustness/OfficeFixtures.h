// The office fixtures are folders of hand-written XML; a test zips one into its package at run
// time ("mimetype" first and stored, then every file in path order).
#pragma once

#include "fileio/rich/ZipPackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

namespace fixtures {

inline QString officeFixtureFolder(const QString &format)
{
    return QStringLiteral(VX_TEST_DATA_DIR "/rich/%1/fixture").arg(format);
}

inline QByteArray zipFolder(const QString &folder)
{
    QStringList names;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        names.append(QDir(folder).relativeFilePath(files.next()));
    names.sort();
    if (names.removeAll(QStringLiteral("mimetype")))
        names.prepend(QStringLiteral("mimetype"));
    QList<rich::ZipPackage::Entry> entries;
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        entries.append({name, file.readAll(), name == QStringLiteral("mimetype")});
    }
    return rich::ZipPackage::write(entries).value_or(QByteArray());
}

// The fixture package of a format ("docx", "odt").
inline QByteArray officeFixture(const QString &format)
{
    return zipFolder(officeFixtureFolder(format));
}

} // namespace fixtures
