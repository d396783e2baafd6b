// The HTML pane: the browsers previews open in (added from the desktop's applications or by
// dropping a desktop entry or an executable, renamed in place, reordered by dragging, given a
// Browse-menu shortcut), how previews are written, and the options of rich text's HTML export.
#pragma once

#include "prefs/Vx6PrefPaneView.h"

#include <functional>

class HTMLEncodingPopUpButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QTableView;
class Vx5HTMLBrowsersDataSource;
class Vx5ShortcutPanelController;

class Vx5HTMLPrefView : public Vx6PrefPaneView
{
    Q_OBJECT
public:
    explicit Vx5HTMLPrefView(Vx6PrefController *prefController, QWidget *parent = nullptr);

    void dispCurrentStates() override;

    // After the selected row, or at the end with none selected.
    void addBrowserButton(QObject *sender);
    void removeBrowserButton(QObject *sender);
    // Opens the shortcut sheet for the row.
    Vx5ShortcutPanelController *editShortcutOfRow(int row);

    void checkboxTempFileForBrowsingClicked(QObject *sender);
    void checkboxBackgroundBrowsingClicked(QObject *sender);
    void popDocumentTypeSelected(QObject *sender);
    void popStylingSelected(QObject *sender);
    void popEncodingSelected(QObject *sender);
    void checkboxSpacingtClicked(QObject *sender);

    QTableView *browsersTableView() const { return m_browsersTableView; }
    Vx5HTMLBrowsersDataSource *dataSource() const { return m_dataSource; }

    // Tests choose the application instead of the file dialog; nullptr goes back to it.
    using ApplicationChooser = std::function<QString(QWidget *)>;
    static void setApplicationChooser(ApplicationChooser chooser);

protected:
    QStringList revertKeys() const override;

private:
    void selectAndEditName(int row);

    Vx5HTMLBrowsersDataSource *m_dataSource;
    QTableView *m_browsersTableView;
    QCheckBox *m_checkboxTempFileForBrowsing;
    QCheckBox *m_checkboxBackgroundBrowsing;
    QGroupBox *m_groupBoxHTMLSaveing;
    QComboBox *m_popDocumentType;
    HTMLEncodingPopUpButton *m_popEncoding;
    QComboBox *m_popStyling;
    QCheckBox *m_checkboxSpacing;
};
