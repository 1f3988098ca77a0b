/*
 * Keeps the chosen game between runs and builds the box and note that show it. A stored value goes
 * through game_from_stored before use, since the settings file may hold anything. show_game_choice
 * fills both widgets, storing each version group as its item's data, and game_at reads it back by
 * index.
 */
#include "window/game_selector.h"

#include "page/qt_text.h"
#include "window/recent_pokemon.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>

namespace velmoria {
namespace {

const QString GAME_KEY = QStringLiteral("game/version-group");

}  // namespace

std::string game_from_stored(const QVariant& stored) {
    // Longer than any identifier the service has.
    constexpr qsizetype MAX_LENGTH = 60;
    // A list or another kind of value that an edited file may hold reads as no text.
    const QString text = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    // The length is tested first, so an overlong text is not scanned. "red-blue" passes; "Red"
    // gives an empty string because of its capital.
    const bool plain =
        text.size() <= MAX_LENGTH && std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
        });
    return plain ? text.toStdString() : std::string();
}

std::string load_game_choice() {
    const QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    return game_from_stored(file.value(GAME_KEY));
}

void remember_game_choice(const std::string& version_group) {
    QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    file.setValue(GAME_KEY, qs(version_group));
}

namespace {

// Runs looked_at_ before the base class acts. One visit can run it several times (mouse, focus,
// list), so it must bear repeats, and it must not be empty: calling an empty std::function throws.
class GameBox : public QComboBox {
public:
    explicit GameBox(std::function<void()> looked_at) : looked_at_(std::move(looked_at)) {}

    void showPopup() override {
        looked_at_();
        QComboBox::showPopup();
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        looked_at_();
        QComboBox::focusInEvent(event);
    }
    // The mouse on its way to the box: its list is likely to open.
    void enterEvent(QEnterEvent* event) override {
        looked_at_();
        QComboBox::enterEvent(event);
    }

private:
    std::function<void()> looked_at_;
};

}  // namespace

QComboBox* game_box(std::function<void()> looked_at) {
    auto* box = new GameBox(std::move(looked_at));
    box->setObjectName(QStringLiteral("GameBox"));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setToolTip(
        QStringLiteral("Movimientos, tipos, habilidades y lugares de captura "
                       "como en ese juego"));
    box->setAccessibleName(QStringLiteral("Juego"));
    box->setAccessibleDescription(
        QStringLiteral("El juego para el que se muestra la página del pokémon"));
    box->setFocusPolicy(Qt::StrongFocus);
    box->setEnabled(false);
    return box;
}

QLabel* game_note_label() {
    auto* note = new QLabel;
    note->setObjectName(QStringLiteral("GameNoteLabel"));
    note->setWordWrap(true);
    note->hide();
    return note;
}

void show_game_choice(QComboBox* box, QLabel* note, const GameChoice& choice) {
    // Adding the first item or removing the current one moves the current index; the box signals
    // none of that until this returns.
    const QSignalBlocker quiet(box);
    int shown = -1;
    for (std::size_t at = 0; at < choice.games.size(); ++at) {
        const GameOption& game = choice.games[at];
        const int index = static_cast<int>(at);
        // Items are overwritten in place and the surplus is cut from the end: with three items and
        // two games, 0 and 1 are rewritten, then 2 is removed.
        if (index < box->count()) {
            box->setItemText(index, game.label);
            box->setItemData(index, qs(game.version_group));
        } else {
            box->addItem(game.label, qs(game.version_group));
        }
        if (game.version_group == choice.shown) {
            shown = index;
        }
    }
    while (box->count() > static_cast<int>(choice.games.size())) {
        box->removeItem(box->count() - 1);
    }
    // Set after the trimming, when indexes are final; -1, when choice.shown is not among the
    // games, leaves no current item.
    box->setCurrentIndex(shown);
    box->setEnabled(!choice.games.empty());
    note->setText(choice.note);
    note->setVisible(!choice.note.isEmpty());
}

std::string game_at(const QComboBox* box, int index) {
    // An index without an item, such as -1, has no data and gives an empty string.
    return box->itemData(index).toString().toStdString();
}

}  // namespace velmoria
