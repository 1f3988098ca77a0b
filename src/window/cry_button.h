// "▶ Grito": plays the Pokémon's cry, fetched in the background through the request
// engine and the disk cache on the first press and then played from memory with Qt
// Multimedia. Without a sound device, without a cry, or when the cry could not be had
// or does not play, the button is disabled and its tool tip says why; no box opens.
// Space or Enter on it plays the cry.
#pragma once

#include <QByteArray>
#include <QPushButton>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

namespace velmoria {

class CryFetch;
struct CryAnswer;

class CryButton : public QPushButton {
public:
    explicit CryButton(QWidget* parent = nullptr);
    ~CryButton() override;

    // The cry of the Pokémon shown (absent: it has none), and what a screen reader
    // reads for the button. The same address again keeps what was fetched.
    void show_cry(const std::optional<std::string>& url, const QString& accessible_name);

    // Whether the cry is playing now, and whether it was last played to its end.
    bool playing() const;
    bool played_to_end() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void play();
    void take(const CryAnswer& answer);
    void start_playing();
    void refuse(const QString& why);

    std::optional<std::string> url_;
    std::unique_ptr<CryFetch> fetch_;
    // The cry's bytes for `url_`, once fetched, and the player's source that reads them.
    std::optional<QByteArray> sound_;
    // Why the cry of `url_` cannot be played, once that is known.
    std::optional<QString> failure_;
    QBuffer* sound_device_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};

}  // namespace velmoria
