// The save panel: a file dialog (the portable one, so that it can carry the accessory) shown
// window-modal on the document window. A name the validator refuses keeps the panel up.
#pragma once

#include "document/SavePanelRequest.h"

#include <QFileDialog>

#include <functional>

class Vx5SaveAccessoryView;
class Vx5SaveFormatAccessory;

class Vx5SavePanel : public QFileDialog
{
    Q_OBJECT
public:
    using Validator = std::function<bool(const QString &path)>;
    using DidEnd = std::function<void(const SavePanelResult &)>;

    // Opens the panel on the window (application-modal without one); didEnd is called once,
    // when the panel closes, and the panel deletes itself afterwards.
    static void begin(const SavePanelRequest &request, QWidget *window, Validator isValidFilename,
                      DidEnd didEnd);

    Vx5SavePanel(const SavePanelRequest &request, QWidget *parent, Validator isValidFilename);
    SavePanelResult answer() const;

    void accept() override;
    // An RTFD document is a folder that is replaced as one file.
    static bool isPackageFolder(const QString &path);

    // The accessories change these while the panel is up.
    QString requiredExtension() const { return m_requiredExtension; }
    void setRequiredExtension(const QString &extension);
    bool allowsOtherExtensions() const { return m_allowsOtherExtensions; }
    void setAllowsOtherExtensions(bool allows) { m_allowsOtherExtensions = allows; }

private:
    QString chosenPath() const;
    QString typedName() const;
    // Asks before an existing file is replaced; the question names the file written.
    bool replacingIsConfirmed(const QString &path);
    void addAccessory(const SavePanelRequest &request);

    Validator m_isValidFilename;
    Vx5SaveAccessoryView *m_accessory = nullptr;
    Vx5SaveFormatAccessory *m_formatAccessory = nullptr;
    QString m_requiredExtension;
    bool m_allowsOtherExtensions = true;
};
