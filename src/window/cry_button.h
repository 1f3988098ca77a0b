// "▶ Grito": plays the Pokémon's cry. Its sound comes from the page's load (asked for on
// the first press, through the request engine and the disk cache) and is played from
// memory with Qt Multimedia. Without a cry, or when the cry could not be had or does not
// play, the button is disabled and its tool tip says why; no box opens. The sound
// devices are asked for at a press, never before: without one, the press turns the
// button off and its tool tip says so. Space or Enter on it plays the cry.
#pragma once

#include "page/page_load.h"

#include <QByteArray>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

namespace velmoria {

// How many times a press asked Qt Multimedia for the sound devices, in this process.
inline int sound_device_asks = 0;

class CryButton : public QPushButton {
public:
    explicit CryButton(QWidget* parent = nullptr);
    ~CryButton() override;

    // What a press does while the sound is not at hand: ask the page's load for it.
    void set_wanted(std::function<void()> wanted) { wanted_ = std::move(wanted); }

    // The cry of the Pokémon shown (absent: it has none), and what a screen reader reads
    // for the button.
    void show_cry(const std::optional<std::string>& url, const QString& accessible_name);
    // What the page's load has of the cry: once the sound came, a press waiting for it
    // plays it; a cry that could not be had turns the button off.
    void show_sound(const CryShown& cry);
    // Stops playing, lets go of the sound once the player has, and forgets the cry: the
    // next page, the same Pokémon's too, starts afresh.
    void stop();

    // Whether the cry is playing now, and whether it was last played to its end.
    bool playing() const;
    bool played_to_end() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void play();
    void start_playing();
    void refuse(const QString& why);
    void let_go_of_sound();

    std::function<void()> wanted_;
    std::optional<std::string> url_;
    bool play_waits_ = false;
    // The sound the player reads, kept until the player has let go of it.
    std::shared_ptr<const QByteArray> sound_;
    // Why the cry cannot be played, once that is known.
    std::optional<QString> failure_;
    QBuffer* sound_device_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};

}  // namespace velmoria
