/*
 * Plays a named sound by copying it out of the program's resources into a temporary folder and
 * giving that path to libcanberra. The sound context and the folder live in one object created at
 * the first real playback. An installed recorder is asked first and takes the request instead, so
 * no context is opened for it.
 */
#include "platform/Sound.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <canberra.h>

#include <memory>

namespace platform {

namespace {

Sound::Recorder &recorder()
{
    // Starts as an empty function, which tests false and lets requests through to real playback.
    static Sound::Recorder instance;
    return instance;
}

// One context for the process; nullptr once opening it failed (no sound server).
class SoundContext
{
public:
    static SoundContext &shared()
    {
        static SoundContext context;
        return context;
    }

    void play(const QString &path)
    {
        if (!m_context)
            return;
        const QByteArray file = QFile::encodeName(path);
        ca_context_play(m_context, 0, CA_PROP_MEDIA_FILENAME, file.constData(),
                        CA_PROP_EVENT_DESCRIPTION, "Vellox X", nullptr);
    }

    // The sound resource as a file the sound server can read.
    QString fileForSound(const QString &name)
    {
        if (!m_folder.isValid())
            return QString();
        // The copy is made once per name and reused until the folder goes with the process. A
        // resource path is known only to this program, so the sound server needs a real file. When
        // the copy fails, the empty result makes the caller play nothing.
        const QString target = m_folder.filePath(name + QStringLiteral(".wav"));
        if (QFile::exists(target))
            return target;
        const QString resource = QStringLiteral(":/sounds/") + name + QStringLiteral(".wav");
        return QFile::copy(resource, target) ? target : QString();
    }

private:
    SoundContext()
    {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return;
        }
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Vellox X", nullptr);
        // A context that cannot be opened is destroyed at once, and the null pointer is what
        // play() and the destructor test.
        if (ca_context_open(m_context) != CA_SUCCESS) {
            ca_context_destroy(m_context);
            m_context = nullptr;
        }
    }
    ~SoundContext()
    {
        if (m_context)
            ca_context_destroy(m_context);
    }

    ca_context *m_context = nullptr;
    QTemporaryDir m_folder;
};

} // namespace

void Sound::play(const QString &name)
{
    if (recorder()) {
        recorder()(name);
        return;
    }
    SoundContext &context = SoundContext::shared();
    const QString path = context.fileForSound(name);
    if (!path.isEmpty())
        context.play(path);
}

void Sound::beep()
{
    if (recorder()) {
        recorder()(QStringLiteral("beep"));
        return;
    }
    QApplication::beep();
}

void Sound::setRecorder(Recorder newRecorder)
{
    recorder() = std::move(newRecorder);
}

} // namespace platform
