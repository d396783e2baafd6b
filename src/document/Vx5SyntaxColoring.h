// The colouring of a document's text by a language set. Every colouring hook of the document
// (edits, the lazy update, the colouring commands, the set chosen for a file name) goes through
// the one shared instance. Until the language sets exist the shared instance knows no set:
// nothing is coloured and every question answers "no set".
#pragma once

#include "platform/Range.h"

#include <QString>

#include <memory>
#include <optional>

class Vx5Document;

class Vx5SyntaxColoring
{
public:
    virtual ~Vx5SyntaxColoring() = default;

    // The name of the language set that colours a file of that name, or nullopt.
    virtual std::optional<QString> coloringSyntaxNameFor(const QString &fileName) const;
    // Whether the set colours while the user types; false for an unknown set.
    virtual bool isContinous(const QString &syntaxName) const;
    // Colours the range of the document's text (temporary attributes) with the set.
    virtual void doColoring(Vx5Document *document, platform::Range range,
                            const QString &syntaxName);

    static Vx5SyntaxColoring &shared();
    // Installs the colouring that the language sets provide; nullptr restores "no set".
    static void setShared(std::unique_ptr<Vx5SyntaxColoring> coloring);
};
