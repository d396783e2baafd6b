// What a window controller keeps for its toolbar: the toolbar, the item of each identifier,
// the items standing in the toolbar now, and the control views.
#pragma once

#include "windows/Vx6WindowController.h"

#include <QHash>
#include <QList>
#include <QPointer>

class EncodingPopUpButton;
class QComboBox;
class Vx5ColorPopUpButton;
class Vx5FontPopUpButton;
class Vx5MarkerPopUpButton;
class Vx5RulerGaugeView;
class Vx5SearchField;
class Vx5ThreeButtonsView;
class Vx5TwoButtonsView;
class Vx5locationPopUpButton;
class Vx6Toolbar;
class Vx6ToolbarCustomizeDialog;
class Vx6ToolbarItem;
class Vx6ToolbarPopupButton;

struct Vx6WindowController::ToolbarParts
{
    QPointer<Vx6Toolbar> toolbar;
    QHash<QString, Vx6ToolbarItem *> items; // toolbarItemsDictionary; owned by the controller
    QHash<QString, QPointer<Vx6ToolbarItem>> active;
    QList<QPointer<Vx6ToolbarItem>> standardItems; // spaces and the like, made per insertion
    bool toolbarInitialState = false;
    QPointer<Vx6ToolbarCustomizeDialog> customizeDialog;

    QPointer<Vx5SearchField> searchField;
    QPointer<Vx5SearchField> replaceField;
    QPointer<Vx5FontPopUpButton> fontPopupMenu;
    QPointer<QComboBox> charSizeMenu;
    QPointer<Vx5ColorPopUpButton> colorPopupMenu;
    QPointer<Vx5MarkerPopUpButton> markerPopupMenu;
    QPointer<Vx5locationPopUpButton> locationField;
    QPointer<Vx5ThreeButtonsView> kerningButton;
    QPointer<Vx5ThreeButtonsView> baseLineButtons;
    QPointer<Vx6ToolbarPopupButton> docWidthMenuButton;
    QPointer<Vx5TwoButtonsView> viewModeButtons;
    QPointer<Vx5RulerGaugeView> rulerGaugeView;
    QPointer<EncodingPopUpButton> toolbarEncodingMenu;
    QPointer<QComboBox> toolbarLineEndingsMenu;
    QPointer<QWidget> toolbarBrowserMenuButton;
    QPointer<Vx5TwoButtonsView> superSubscriptButtons;
    QPointer<Vx5TwoButtonsView> invisiblesButtons;
    QPointer<QWidget> autoIndexPopupMenu;
};
