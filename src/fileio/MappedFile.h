// The bytes of a regular file, read where they lie: a large file is mapped privately for as long
// as this object lives; a small one, or one that cannot be mapped (an empty file, a file of the
// proc file system whose size says nothing, a file system without mapping), is read into memory.
// The bytes are meant to be decoded at once; nothing keeps a copy of bytes() beyond this object's
// life. Pages that another program cuts off by truncating the file meanwhile read as zeros instead
// of faulting, and changedWhileRead() then tells the reader to throw the result away.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

class MappedFile
{
public:
    MappedFile();
    explicit MappedFile(const QString &path);
    MappedFile(MappedFile &&other) noexcept;
    MappedFile &operator=(MappedFile &&other) = delete;
    ~MappedFile();

    bool ok() const { return m_ok; } // opened and read without error
    bool isMapped() const { return m_mapped; }
    const QByteArray &bytes() const { return m_bytes; }
    bool changedWhileRead() const;
    // Gives the mapped pages back once the text is made: a reader still at work (the digest)
    // reads them again from the file's cache, page by page, instead of the whole file staying
    // resident beside the text.
    void releaseReadPages() const;

private:
    bool mapWhole(qint64 size);

    std::unique_ptr<QFile> m_file; // owns the mapping
    QByteArray m_bytes;            // over the mapping, or owning what was read; dies before m_file
    bool m_ok = false;
    bool m_mapped = false;
    int m_guardSlot = -1; // the mapping's place among the guarded ranges
};
