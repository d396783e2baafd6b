// Carries the documents' events and questions to the loaded plug-ins.
#pragma once

#include "document/Vx5DocumentPlugins.h"

// Holds no data of its own, so the one shared() object can serve all documents; the plug-ins
// themselves are found through gVetrix and gComparo.
class Vx5PluginDocumentLink : public Vx5DocumentPlugins
{
public:
    static Vx5PluginDocumentLink *shared();

    void documentDidOpen(Vx5Document *document) override;
    void documentNameDidChange(Vx5Document *document) override;
    void documentDidEdit(Vx5Document *document, platform::Range range,
                         qsizetype changeInLength) override;
    void documentWillClose(Vx5Document *document) override;
    void documentDidChangeEditable(Vx5Document *document, bool editable) override;
    void documentWillChangeSelection(Vx5Document *document, platform::Range range) override;
    // No value means that neither plug-in answers for the item; true or false is the plug-in's own
    // answer.
    std::optional<bool> validatePluginMenuItem(QAction *item, const Vx5Document *document) override;
    bool comparisonWindowIsKey() override;
    // Carries no result, so a caller cannot tell an unknown command from one that ran.
    void performHTMLAction(Vx5Document *document, const QByteArray &command) override;
    void openComparePanel(QObject *documentOrController) override;
    bool relativeURLJumpForIndex(Vx5Document *document, qsizetype index) override;
    bool openCSSRelativeURLString(Vx5Document *document, const QString &address) override;
};
