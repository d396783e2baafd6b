// What the find model needs of the find panel's controls. The panel implements it; before the
// panel is loaded the model has none and works on its stored values alone.
#pragma once

#include "find/Vx5FindOptions.h"

#include <QString>

class Vx5MultiFileDrawerView;

// The state of the option controls.
struct Vx5FindControlsState
{
    bool ignoreCase = false;
    bool wrapAround = false;
    bool backward = false;
    bool regularExpression = false;
    int wordItem = 0; // selected item of the word pop-up: 0 none, 1 word start, 2 whole word
    int scopeTag = 0; // tag of the selected cell of the scope matrix; 42 is the whole text
};

inline constexpr int kWholeTextScopeTag = 42;

class Vx5FindPanelControls
{
public:
    virtual ~Vx5FindPanelControls() = default;

    virtual Vx5FindControlsState controlsState() const = 0;
    virtual void setControlsState(const Vx5FindControlsState &state) = 0;
    virtual void setWordPopUpEnabled(bool enabled) = 0;
    // The find-next, find-all and replace-all buttons (and the multi-replace button).
    virtual void setTitles(const Vx5FindTitles &titles) = 0;
    // The multi-file box.
    virtual bool isMultiFileOn() const { return false; }
    // The box, the drawer, the buttons that work on one document and which button Return
    // presses; titles and scope follow through the option word.
    virtual void showMultiFileMode(bool) {}
    // The drawer's lists; nullptr without a drawer.
    virtual Vx5MultiFileDrawerView *multiFileView() const { return nullptr; }

    virtual QString findFieldString() const = 0;
    virtual QString replaceFieldString() const = 0;
    // Each shows the string with the insertion point at 0.
    virtual void setFindFieldString(const QString &string) = 0;
    virtual void setReplaceFieldString(const QString &string) = 0;
    // After a failed find, so the user can type a new string at once.
    virtual void selectAllOfFindField() = 0;
    virtual void showStatus(const QString &message) = 0;
};
