// The Key Bindings pane shown in an active window, the key capture routed as the application
// object routes it, and the pane's sheets and file panels found or answered.
#pragma once

#include "DocumentWindowFixture.h"
#include "KeyBindingsTestSupport.h"

#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeyCapture.h"
#include "prefs/Vx5KeyBindFilePanel.h"
#include "prefs/Vx5KeyBindPrefView.h"
#include "prefs/Vx5NewKeyBindSheet.h"
#include "views/KeyBindingSource.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Tests run on a plain QApplication: its notify() does not route keys, so the same routing
// goes in as an application-wide filter, once.
inline void routeKeysAsTheApplicationDoes()
{
    static QObject *filter = Vx5KeyCapture::installApplicationFilter();
    Q_UNUSED(filter);
}

class KeyBindPaneFixture : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        routeKeysAsTheApplicationDoes();
        Vx5KeyBindingSets::installAsKeyBindingSource();
        pane = new Vx5KeyBindPrefView;
        pane->resize(700, 580);
        pane->show();
        activatePane();
    }
    void TearDown() override
    {
        delete pane;
        Vx5KeyBindFilePanel::setResponder(nullptr);
        Vx5KeyBindingSets().chooseSet(Vx5KeyBindingSets::systemDefaultsName);
        views::KeyBindingSource::setProvider({});
        EditorFixture::TearDown();
    }

    Vx5NewKeyBindSheet *openSheet() const
    {
        for (auto *sheet : pane->findChildren<Vx5NewKeyBindSheet *>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }
    // Copy, then the sheet's OK with the name typed.
    void copyAs(const QString &name)
    {
        QTest::mouseClick(pane->copyButton(), Qt::LeftButton);
        Vx5NewKeyBindSheet *sheet = openSheet();
        ASSERT_TRUE(sheet);
        sheet->nameField()->selectAll();
        QTest::keyClicks(sheet->nameField(), name);
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        settle();
        activatePane();
    }
    // The pane's window active again (a closed sheet does not hand activation back here).
    void activatePane() { activate(pane); }
    // A user set made by Copy, holding the given keysets besides the built-in ones.
    void makeCurrentSet(const QString &name, const views::KeyBindingDictionary &added)
    {
        views::KeyBindingDictionary set = Vx5KeyBindingSets::builtInSet();
        set.insert(added);
        ASSERT_TRUE(pane->addNewDic(set, name));
    }

    Vx5KeyBindPrefView *pane = nullptr;
};
