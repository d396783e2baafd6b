// Shared by the find tests: a document with text in a window, a finder of the test's own, a
// panel stand-in and the sounds the finder asked for.
#pragma once

#include "find/Vx5FindPanelControls.h"
#include "find/Vx5TextFinder.h"
#include "support/EditorFixture.h"

#include <QStringList>

#include <functional>

#include <memory>

class Vx5Document;
class Vx5TextView;

// The panel's controls as plain values, with what the finder did to them.
class FakeFindPanel : public Vx5FindPanelControls
{
public:
    Vx5FindControlsState state;
    bool wordPopUpEnabled = true;
    Vx5FindTitles titles;
    QString findField, replaceField, status;
    int findFieldSelectAllCount = 0;
    int findFieldSetCount = 0;

    Vx5FindControlsState controlsState() const override { return state; }
    void setControlsState(const Vx5FindControlsState &newState) override { state = newState; }
    void setWordPopUpEnabled(bool enabled) override { wordPopUpEnabled = enabled; }
    void setTitles(const Vx5FindTitles &newTitles) override { titles = newTitles; }
    QString findFieldString() const override { return findField; }
    QString replaceFieldString() const override { return replaceField; }
    void setFindFieldString(const QString &string) override
    {
        findField = string;
        ++findFieldSetCount;
    }
    void setReplaceFieldString(const QString &string) override { replaceField = string; }
    void selectAllOfFindField() override { ++findFieldSelectAllCount; }
    void showStatus(const QString &message) override { status = message; }
};

class FindFixture : public EditorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An untitled document in a window of its own, holding text, with the selection given.
    Vx5Document *openDocument(const QString &text, platform::Range selection = {});
    Vx5TextView *viewOf(Vx5Document *document) const;
    QString textOf(Vx5Document *document) const;
    // The finder of this test over the standard defaults, made at first use.
    Vx5TextFinder &finder();
    void setOptionWord(unsigned word);
    // Runs the event loop until the condition holds; false when it has not within 5 s.

    QStringList sounds; // "beep" and named sounds, in order
    std::unique_ptr<Vx5TextFinder> m_finder;
};
