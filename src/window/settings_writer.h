// Writes the remembered choices away from the window's thread: a settings file is
// written whole and flushed to the disk, which on a busy disk takes a tenth of a second,
// too long for the window to stand still. The writes run one after another, in the order
// they were asked for; once the writer is gone, every one of them has ended.
#pragma once

#include <QThread>

#include <functional>

class QObject;

namespace velmoria {

class SettingsWriter {
public:
    SettingsWriter();
    // Waits for the writes asked for: nothing is lost when the window closes.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Runs `write` on the writer's thread, after the writes asked for before it.
    void write(std::function<void()> write);

private:
    QThread thread_;
    QObject* worker_;
};

}  // namespace velmoria
