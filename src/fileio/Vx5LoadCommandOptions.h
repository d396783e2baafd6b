// The options of one scripted load command ("encoding", "forceplain"). They apply to the opens
// of that command only, for as long as it runs, and are never written to the user defaults.
#pragma once

#include "fileio/Vx5OpenOptions.h"

#include <optional>

struct Vx5LoadCommandOptions
{
    std::optional<platform::StringEncoding> encoding; // given and known: detection off
    bool forcePlain = false;

    void applyTo(Vx5OpenOptions &options) const
    {
        options.sniffOrNot = !encoding.has_value();
        if (encoding)
            options.nsEncodingForPlainText = *encoding;
        if (forcePlain) {
            options.ignoreRichTextCommand = true;
            options.loadVx4AsPlainText = true;
        }
    }

    // The options of the load command now running, or nullptr.
    static const Vx5LoadCommandOptions *current() { return running(); }

    // Holds the options while the command's opens run.
    class Scope
    {
    public:
        explicit Scope(const Vx5LoadCommandOptions &options) : m_saved(running())
        {
            running() = &options;
        }
        ~Scope() { running() = m_saved; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        const Vx5LoadCommandOptions *m_saved;
    };

private:
    static const Vx5LoadCommandOptions *&running()
    {
        static const Vx5LoadCommandOptions *options = nullptr;
        return options;
    }
};
