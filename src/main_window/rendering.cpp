// Drawing one record: the head block (name, number, type chips, picture), the ability
// chips, the stat bars and the move table.
#include "page_widgets.h"
#include "search_requests.h"
#include "text_rules.h"
#include "velmora_app.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace velmoria {
namespace {

// How one stat is drawn: the identifier is matched exactly against the record's key, the label is
// the UTF-8 text shown, and the colour fills the bar.
struct StatStyle {
    std::string_view identifier;
    const char* label;
    const char* colour;
};

constexpr std::array<StatStyle, 6> STAT_STYLES = {{
    {"hp", "PS", "#FF5959"},
    {"attack", "Ataque", "#F5AC78"},
    {"defense", "Defensa", "#FAE078"},
    {"special-attack", "Atq. Esp", "#9DB7F5"},
    {"special-defense", "Def. Esp", "#A7DB8D"},
    {"speed", "Vel", "#FA92B2"},
}};

constexpr const char* ABILITY_CHIP_STYLE =
    "padding: 5px; background-color: #f0f0f0; border-radius: 5px; border: 1px solid #ccc;";
constexpr int MAX_BASE_VALUE = 255;

}  // namespace

// Fills the head block and the ability chips. The search calls it with the results page hidden.
// Chips come from kept_widgets_ when their key matches one from the page before, so a key must
// hold everything that changes the chip's look.
void VelmoraApp::display_pokemon_info(const PokemonInfo& record) {
    // The label's text is markup, so the name is escaped. Both values go into a single arg call,
    // which fills the places in one pass: a "%2" inside the name would stay as it is.
    pokemon_name_label->setText(
        QStringLiteral("Pokémon: <strong>%1</strong> (#%2)")
            .arg(qs(record.name).toHtmlEscaped(), QString::number(record.id)));

    clear_layout(pokemon_types_layout);
    for (const std::string& type : record.types) {
        // The "head type" prefix keeps this chip apart from widgets of other sections that show
        // the same type, since one widget can sit in only one layout.
        pokemon_types_layout->addWidget(
            kept_or_made(kept_widgets_, page_key({QStringLiteral("head type"), qs(type)}),
                         [&type] { return type_chip(type); }));
    }
    pokemon_types_layout->addStretch();

    pokemon_sprite_label->setAccessibleName(QStringLiteral("Imagen de %1").arg(qs(record.name)));
    if (!record.sprite_url || record.sprite_url->empty()) {
        // A label holds either text or a picture, so setting the text also removes the picture of
        // the record before.
        pokemon_sprite_label->setText(QStringLiteral("No img"));
    } else {
        try {
            // Runs the request to its end or its time-out before the abilities are drawn. A
            // failure costs only the picture: it is caught here and the rest of the record is
            // still shown.
            pokemon_sprite_label->setPixmap(
                fetch_picture(*record.sprite_url, PICTURE_TIMEOUT_SECONDS, QSize(150, 150)));
        } catch (const std::exception&) {
            pokemon_sprite_label->setText(QStringLiteral("No img"));
        }
    }

    clear_layout(abilities_layout);
    abilities_title->show();
    for (const AbilityInfo& ability : record.abilities_full) {
        QString text = qs(title_cased(dehyphenated(ability.name)));
        if (ability.is_hidden) {
            text += QStringLiteral(" (Oculta)");
        }
        // Built from the finished text, so the tip of a hidden ability carries "(Oculta)" too.
        // Both are in the key, so a changed description makes a new chip.
        const QString tip = plain_tool_tip(text + QStringLiteral(":\n") + qs(ability.description));
        abilities_layout->addWidget(kept_or_made(
            kept_widgets_, page_key({QStringLiteral("ability"), text, tip}), [&text, &tip] {
                QLabel* chip = plain_label(text);
                chip->setObjectName(QStringLiteral("ResultValueLabel"));
                chip->setStyleSheet(QString::fromLatin1(ABILITY_CHIP_STYLE));
                chip->setCursor(Qt::PointingHandCursor);
                chip->setToolTip(tip);
                return chip;
            }));
    }
    abilities_layout->addStretch();
    sep1->show();
}

// Draws one labelled bar per stat, in the map's own order rather than that of STAT_STYLES.
void VelmoraApp::display_stats(const StatMap& stats) {
    clear_layout(stats_layout);
    stats_title->show();
    sep2->show();
    for (const auto& [identifier, base_value] : stats) {
        const std::string_view name = identifier;
        const auto style =
            std::find_if(STAT_STYLES.begin(), STAT_STYLES.end(),
                         [name](const StatStyle& s) { return s.identifier == name; });
        // Checked before style is read, as it may be the end iterator. A stat outside the table is
        // still drawn, with its identifier as the label and a grey bar.
        const bool known = style != STAT_STYLES.end();
        const QString label = known ? QString::fromUtf8(style->label) : qs(identifier);
        const QString colour = QString::fromLatin1(known ? style->colour : "#888");
        const auto make_row = [&label, &colour, base_value] {
            auto* row = new QWidget;
            auto* row_layout = new QHBoxLayout(row);
            row_layout->setContentsMargins(0, 2, 0, 2);
            row_layout->addWidget(plain_label(label));
            auto* bar = new QProgressBar;
            bar->setAccessibleName(QStringLiteral("%1: %2").arg(label).arg(base_value));
            // Must come before the value: a progress bar ignores a value outside its range, and
            // the default range ends at 100, so a 130 would be lost.
            bar->setRange(0, MAX_BASE_VALUE);
            // The service has no base value above 255; a bar shows one as full, with
            // its own number as text.
            bar->setValue(std::clamp(base_value, 0, MAX_BASE_VALUE));
            // The format has no placeholder, so the bar shows the base value itself instead of a
            // percentage.
            bar->setFormat(QString::number(base_value));
            bar->setStyleSheet(
                QStringLiteral("QProgressBar::chunk { background-color: %1; }").arg(colour));
            row_layout->addWidget(bar);
            return row;
        };
        stats_layout->addWidget(kept_or_made(
            kept_widgets_,
            page_key({QStringLiteral("stat"), label, colour, QString::number(base_value)}),
            make_row));
    }
}

// Refills the two-column move table, level then name. Without moves it returns with the table
// emptied and leaves the visibility of title, table and separator as it was.
void VelmoraApp::display_moves(const std::vector<LevelUpMove>& moves) {
    // Dropping the rows deletes their items, which the table owns from setItem on.
    moves_table->setRowCount(0);
    if (moves.empty()) {
        return;
    }
    moves_title->show();
    moves_table->show();
    sep5->show();
    moves_table->setRowCount(static_cast<int>(moves.size()));
    for (int row = 0; row < static_cast<int>(moves.size()); ++row) {
        const LevelUpMove& move = moves[static_cast<std::size_t>(row)];
        auto* level = new QTableWidgetItem(QString::number(move.level));
        level->setTextAlignment(Qt::AlignCenter);
        moves_table->setItem(row, 0, level);
        auto* name = new QTableWidgetItem(qs(capitalised(dehyphenated(move.name))));
        // The move's address travels unseen with the name item; the level item has none, so a
        // reader of the row must take it from column 1.
        name->setData(Qt::UserRole, qs(move.url));
        moves_table->setItem(row, 1, name);
    }
}

}  // namespace velmoria
