// Sounds: our own wrap sound is a short WAV in the resources; playing it where no sound server
// answers is silent and returns; a recorder sees every request instead.
#include "platform/Sound.h"

#include "platform/Alert.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Sound, TheWrapSoundIsAShortWaveFile)
{
    QFile file(QStringLiteral(":/sounds/wrapRound.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("WAVE"));
    const auto little = [&](int at, int size) {
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | quint8(bytes[at + i]);
        return value;
    };
    const quint32 bytesPerSecond = little(28, 4);
    ASSERT_GT(bytesPerSecond, 0u);
    const double seconds = double(bytes.size() - 44) / bytesPerSecond;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.0);
}

TEST(Sound, PlayingWithoutASoundServerIsSilent)
{
    platform::Sound::setRecorder(nullptr);
    platform::Sound::play(QStringLiteral("wrapRound"));
    platform::Sound::play(QStringLiteral("no such sound"));
    platform::Sound::play(QStringLiteral("wrapRound")); // the file is made once, then reused
    SUCCEED();
}

TEST(Sound, ARecorderReceivesEveryRequest)
{
    QStringList heard;
    platform::Sound::setRecorder([&heard](const QString &name) { heard << name; });
    platform::Sound::play(QStringLiteral("wrapRound"));
    platform::Alert::beep();
    platform::Sound::setRecorder(nullptr);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("wrapRound"), QStringLiteral("beep")}));
}

} // namespace
