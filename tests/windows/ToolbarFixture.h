// Documents in windows whose toolbar shows, with helpers that reach the toolbar as the user
// does: its customise dialog, its controls, the View menu's toolbar items.
#pragma once

#include "support/EditorFixture.h"

#include <QStringList>

class QAction;
class Vx5Document;
class Vx5TextView;
class Vx6Toolbar;
class Vx6WindowController;

class ToolbarFixture : public EditorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An untitled document in a new window (rich unless plain), its toolbar shown.
    Vx5Document *openDocument(bool plain, const QString &text = {});
    static Vx5TextView *textViewOf(Vx5Document *document);
    static Vx6Toolbar *toolbarOf(Vx5Document *document);
    // Stores a toolbar set as the customise dialog does.
    static void useItems(const QStringList &identifiers);
    // Chooses the View menu item of the tag in the document's window.
    static void chooseMenuItem(Vx5Document *document, int tag);
    // Runs the lazy update of the document now, as its timer would.
    static void runLazyUpdate(Vx5Document *document);
    static bool eventually(const std::function<bool()> &condition);
};
