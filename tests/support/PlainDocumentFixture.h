// Documents of plain text opened from files of the test's folder.
#pragma once

#include "support/EditorFixture.h"

class QByteArray;
class QString;
class Vx5Document;
class Vx5TextView;

class PlainDocumentFixture : public EditorFixture
{
protected:
    void SetUp() override;
    // Opened through the document controller.
    static Vx5Document *open(const QString &path);
    // A file of the test's folder holding the bytes, opened in a window of its own, shown and
    // past its did-open step; nullptr when it did not open.
    Vx5Document *openText(const QString &name, const QByteArray &bytes);
    // An untitled document past its did-open step, its first text view focused; nullptr when
    // it did not open.
    static Vx5Document *openUntitledPlain();
    static Vx5TextView *viewOf(Vx5Document *document);
};
