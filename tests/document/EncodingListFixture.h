// Settings tests of the encoding lists: the factory defaults registered over an empty user
// domain, the offered list back at its factory value, every modal dialog answered by Continue
// unless a test says otherwise.
#pragma once

#include "document/Vx5FactoryDefaults.h"
#include "fileio/Vx5EncodingManager.h"
#include "platform/ModalDialog.h"
#include "platform/UserDefaults.h"

#include <QDialog>
#include <gtest/gtest.h>

class EncodingListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vx5FactoryDefaults::registerFactoryDefaults(defaults());
        for (const QString &key : defaults().persistentDomain().keys())
            defaults().removeObject(key);
        Vx5EncodingManager::sharedInstance().revertToDefaultEncodings();
    }
    void TearDown() override
    {
        platform::ModalDialog::setResponder([](QDialog *dialog) { dialog->accept(); });
    }

    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    static Vx5EncodingManager &manager() { return Vx5EncodingManager::sharedInstance(); }
    static QList<platform::StringEncoding>
    storedList(const QString &key = QStringLiteral("Vx5EnabledEncodings"))
    {
        QList<platform::StringEncoding> list;
        for (const QVariant &value : defaults().arrayForKey(key))
            list.append(platform::stringEncodingFromNumber(quint32(value.toULongLong())));
        return list;
    }
};
