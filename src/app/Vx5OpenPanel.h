// The Open panel: the portable file dialog (so that it can carry the options), several files
// at once, every file shown whatever its type.
#pragma once

#include <QFileDialog>

class Vx5OpenAccessoryView;

class Vx5OpenPanel : public QFileDialog
{
    Q_OBJECT
public:
    // withAccessory: the options below the file list.
    Vx5OpenPanel(const QString &directory, bool withAccessory, QWidget *parent = nullptr);

    Vx5OpenAccessoryView *accessoryView() const { return m_accessory; }
    void setShowsHiddenFiles(bool show);
    bool showsHiddenFiles() const;
    // A chosen plug-in bundle is taken as it is: the dialog would walk into the folder.
    void accept() override;

private:
    Vx5OpenAccessoryView *m_accessory = nullptr;
};
