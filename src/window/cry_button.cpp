/*
 * Plays a Pokémon's cry from bytes held in memory, and asks for them only when a press needs them.
 * show_cry sets which cry the button stands for; a press runs play, which starts at once if the
 * sound is at hand, or else sets play_waits_ and calls wanted_. show_sound later brings the bytes,
 * starting the press that waited, or a failure that turns the button off. That failure outlasts
 * repeated show_cry calls for the same address, until stop clears it.
 */
#include "window/cry_button.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace velmoria {
namespace {

const QString PLAYS = QStringLiteral("Reproduce el grito del Pokémon.");
const QString NO_CRY = QStringLiteral("Este Pokémon no tiene grito.");
const QString NO_DEVICE = QStringLiteral("No hay ningún dispositivo de sonido.");
const QString NOT_FETCHED = QStringLiteral("No se pudo descargar el grito.");
const QString BROKEN = QStringLiteral("El archivo del grito está dañado.");

}  // namespace

CryButton::CryButton(QWidget* parent) : QPushButton(QStringLiteral("▶ Grito"), parent) {
    setObjectName(QStringLiteral("CryButton"));
    connect(this, &QPushButton::clicked, this, &CryButton::play);
}

CryButton::~CryButton() {
    // Child objects are deleted in the QObject base destructor, after sound_ is gone, so the
    // player has to release its source here.
    let_go_of_sound();
}

void CryButton::show_cry(const std::optional<std::string>& url, const QString& accessible_name) {
    setAccessibleName(accessible_name);
    // The same address again leaves playback, a waiting press and a known failure as they are.
    if (url != url_) {
        stop();
        url_ = url;
    }
    if (!url_) {
        refuse(NO_CRY);
    } else if (failure_) {
        refuse(*failure_);
    } else {
        setEnabled(true);
        setToolTip(PLAYS);
    }
}

void CryButton::show_sound(const CryShown& cry) {
    switch (cry.state) {
        case CryShown::State::not_asked:
        case CryShown::State::loading:
            return;
        case CryShown::State::failed:
            play_waits_ = false;
            failure_ = NOT_FETCHED;
            refuse(NOT_FETCHED);
            return;
        case CryShown::State::broken:
            play_waits_ = false;
            failure_ = BROKEN;
            refuse(BROKEN);
            return;
        case CryShown::State::sound:
            break;
    }
    // Pointers are compared, not bytes: the same shared array again leaves the player and its
    // source alone.
    if (cry.sound != sound_) {
        let_go_of_sound();
        sound_ = cry.sound;
    }
    // The flag is cleared as it is read, so a second delivery of the sound does not play it again.
    if (std::exchange(play_waits_, false)) {
        start_playing();
    }
}

void CryButton::stop() {
    let_go_of_sound();
    url_.reset();
    failure_.reset();
    play_waits_ = false;
}

bool CryButton::playing() const {
    return player_ != nullptr && player_->playbackState() == QMediaPlayer::PlayingState;
}

bool CryButton::played_to_end() const {
    return player_ != nullptr && player_->mediaStatus() == QMediaPlayer::EndOfMedia &&
           player_->error() == QMediaPlayer::NoError;
}

void CryButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CryButton::play() {
    if (!url_) {
        return;
    }
    // The sound devices are asked for when a cry is wanted, not with every page: asking
    // starts Qt Multimedia's backend.
    ++sound_device_asks;
    if (QMediaDevices::audioOutputs().isEmpty()) {
        // NO_DEVICE is not kept in failure_, so the next show_cry for this address turns the
        // button on again.
        play_waits_ = false;
        refuse(NO_DEVICE);
        return;
    }
    if (sound_) {
        start_playing();
        return;
    }
    // Set before the call, so that a wanted_ which delivers through show_sound at once finds the
    // press waiting.
    play_waits_ = true;
    if (wanted_) {
        wanted_();
    }
}

void CryButton::start_playing() {
    if (player_ == nullptr) {
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
        // A file the player cannot read turns the button off, as a broken download does.
        connect(player_, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error error, const QString&) {
                    if (error != QMediaPlayer::NoError) {
                        failure_ = BROKEN;
                        refuse(BROKEN);
                    }
                });
    }
    // A device still here means the player already has this sound as its source, so rewinding is
    // enough; let_go_of_sound clears the pointer when the sound changes.
    if (sound_device_ == nullptr) {
        sound_device_ = new QBuffer(this);
        sound_device_->setData(*sound_);
        sound_device_->open(QIODevice::ReadOnly);
        player_->setSourceDevice(sound_device_, QUrl(QStringLiteral("grito.ogg")));
    } else {
        player_->setPosition(0);
    }
    player_->play();
}

// The player lets go of its source first; only then do the device and the bytes go.
void CryButton::let_go_of_sound() {
    if (player_ != nullptr) {
        player_->stop();
        player_->setSource(QUrl());
    }
    delete sound_device_;
    sound_device_ = nullptr;
    sound_.reset();
}

void CryButton::refuse(const QString& why) {
    setEnabled(false);
    setToolTip(why);
}

}  // namespace velmoria
