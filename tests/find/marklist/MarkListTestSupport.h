// Shared by the mark list tests: the document hooks installed, an empty list, documents with
// text or from files, and the list's controller, model and outline.
#pragma once

#include "platform/Range.h"
#include "support/EditorFixture.h"
#include "support/MarkListProbe.h"

#include <QStringList>

#include <functional>

class Vx5Document;
class Vx5TextView;

class MarkListFixture : public EditorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An untitled document in a window of its own holding text.
    Vx5Document *openText(const QString &text);
    // A file of the test's folder, opened and past its did-open step.
    Vx5Document *openFile(const QString &path);
    Vx5TextView *viewOf(Vx5Document *document) const;
    QString textOf(Vx5Document *document) const;

    Vx5MarkListController &controller() const { return *Vx5MarkListController::sharedInstance(); }
    Vx5MarkListModel &model() const { return *controller().model(); }
    Vx5MarkListOutlineView &outline() const { return *controller().outLineView(); }
    // Marks every place of needle in the document, as find all does.
    void markAll(Vx5Document *document, const QString &needle);
    // The marks of the document's node (empty when it has none).
    QList<platform::Range> marksOf(Vx5Document *document) const;

    QStringList sounds;
};
