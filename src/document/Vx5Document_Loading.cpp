// Reading a document's file.
#include "document/Vx5Document.h"

#include <QFile>
#include <QFileInfo>

bool Vx5Document::loadFromPath(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_fileModDate = QFileInfo(path).lastModified();
    return true;
}

bool Vx5Document::doRevert()
{
    return loadFromPath(m_revertFileName);
}
