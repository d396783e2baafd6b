// Documents opened from files through the document controller, read as plain text.
#pragma once

#include "support/EditorFixture.h"

class QString;
class Vx5Document;

class PlainDocumentFixture : public EditorFixture
{
protected:
    void SetUp() override;
    static Vx5Document *open(const QString &path);
};
