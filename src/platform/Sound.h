// Sounds the editor plays: named sounds of our own ("wrapRound", from resources/sounds) through
// the desktop's sound server, and the bell. Silent where no sound server answers. Tests install
// a recorder that receives every request instead.
#pragma once

#include <QString>

#include <functional>

namespace platform {

class Sound
{
public:
    // Plays resources/sounds/<name>.wav; a name without a file plays nothing.
    static void play(const QString &name);
    // Rings the bell of a refused command; recorded as "beep".
    static void beep();

    using Recorder = std::function<void(const QString &name)>;
    // nullptr goes back to playing.
    static void setRecorder(Recorder recorder);
};

} // namespace platform
