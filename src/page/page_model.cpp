/*
 * Turns records, texts and type rules into the plain models the window draws: strings, colours,
 * links and flags. The functions keep no state between calls; each makes its result from its
 * arguments, so a change of game, variant or record means calling them again. Type chips are made
 * in one place for the head, the match-ups and the counters, and name links in one place for forms
 * and suggestions. Match-ups and counters start from the type chart and then take the abilities
 * into account. The recent names pass through one filter, both when a name is added and before the
 * start page may rely on them.
 */
#include "page/page_model.h"
#include "page/subject_page.h"

#include "page/ability_notes.h"
#include "page/evolution_phrases.h"
#include "page/qt_text.h"
#include "page/text_sources.h"
#include "rules/type_chart.h"
#include "rules/type_names.h"
#include "service/name_suggestions.h"
#include "service/picture_addresses.h"
#include "service/text_rules.h"

#include <QTextDocument>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace velmoria {
namespace {

// Ties a stat's service identifier to how its row looks. The label is read as UTF-8 and the colour
// as Latin-1, so an accented label is fine but the colour must stay plain ASCII.
struct StatStyle {
    std::string_view identifier;
    const char* label;
    const char* colour;
};

// Generation I's one special stat (generation_rules.h) stands where the two later ones
// do, in a colour between theirs.
constexpr std::array<StatStyle, 7> STAT_STYLES = {{
    {"hp", "PS", "#FF5959"},
    {"attack", "Ataque", "#F5AC78"},
    {"defense", "Defensa", "#FAE078"},
    {"special-attack", "Atq. Esp", "#9DB7F5"},
    {"special-defense", "Def. Esp", "#A7DB8D"},
    {"special", "Especial", "#A2C9C1"},
    {"speed", "Vel", "#FA92B2"},
}};

// Capture lines longer than this many characters may not fit the window's width.
constexpr std::size_t LONG_CAPTURE_LINE = 60;

// Also the number of columns for the recent names on the start page, so a change here moves both.
constexpr int COUNTER_COLUMNS = 4;
constexpr int FORM_COLUMNS = 3;

// Pokémon names (service identifiers) as links, shown capitalised; the one equal to
// `current_name` (the shown Pokémon's, capitalised) is marked.
std::vector<LinkModel> name_links(const std::vector<std::string>& identifiers,
                                  const QString& current_name) {
    // Gives one link for each identifier, in the same order and without dropping duplicates;
    // forms_model relies on this to match links with varieties by index.
    std::vector<LinkModel> links;
    for (const std::string& identifier : identifiers) {
        const QString text = qs(capitalised(identifier));
        // The test for an empty current_name lets suggestions_model ask for links with none
        // marked. The query and action stay empty here; forms_model fills in the query where it
        // replaces the text.
        links.push_back(
            {text,
             !current_name.isEmpty() && text.compare(current_name, Qt::CaseInsensitive) == 0,
             {},
             {}});
    }
    return links;
}

}  // namespace

// Writes the shortest digits that read back as the same double, with a point whatever the locale,
// and adds ".0" to whole numbers: 2 gives "2" and then "2.0", while 0.25 stays "0.25".
QString format_multiplier(double multiplier) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough.
    char digits[32];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), multiplier);
    QString text = QString::fromLatin1(digits, error == std::errc() ? end - digits : 0);
    // The "e" keeps an exponent such as 1e+30 from getting ".0" after it, and the "n" does the
    // same for "inf" and "nan".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

// Keeps the service identifier beside the translated name, so that code using the chip need not
// depend on the language shown.
TypeChipModel type_chip_model(const std::string& type, SpanishVariant variant) {
    const QString shown = qs(type_name(type, variant));
    return {qs(type), shown, QStringLiteral("Tipo %1").arg(shown)};
}

// The species' local name belongs to its default variety only. Another form keeps the record's own
// name, or all forms of a species would be shown under the same one. The species may be null, as
// it is until it has arrived, and the record's name then serves.
QString shown_name(const PokemonInfo& record, const SpeciesInfo* species, SpanishVariant variant) {
    // Case is ignored because the record's name may be capitalised while the variety is a plain
    // identifier.
    if (species != nullptr && !species->default_variety.empty() &&
        qs(species->default_variety).compare(qs(record.name), Qt::CaseInsensitive) == 0 &&
        !species->local_name.in(variant).empty()) {
        return qs(species->local_name.in(variant));
    }
    return qs(record.name);
}

// Returns a reference into `head`, so the head must outlive its use; a temporary must not be
// passed if the result is kept. Without shiny pictures the plain ones serve, even when shiny is
// asked for.
const std::vector<std::string>& shown_picture_urls(const HeadModel& head, bool shiny) {
    return shiny && !head.shiny_picture_urls.empty() ? head.shiny_picture_urls : head.picture_urls;
}

HeadModel head_model(const PokemonInfo& record, const QString& name, SpanishVariant variant) {
    HeadModel head;
    head.record = true;
    head.name = name;
    // This line is rich text, so the name is escaped. Both values go into one arg call, which
    // replaces them in a single pass: a "%2" inside a name would not be taken for a placeholder.
    head.name_line = QStringLiteral("Pokémon: <strong>%1</strong> (#%2)")
                         .arg(name.toHtmlEscaped(), QString::number(record.id));
    for (const std::string& type : record.types) {
        head.types.push_back(type_chip_model(type, variant));
    }
    head.picture_urls = head_picture_urls(record, false);
    // Left empty when the record has no shiny pictures to show, which is what makes
    // shown_picture_urls fall back to the plain ones.
    if (shows_shiny_pictures(record, true)) {
        head.shiny_picture_urls = head_picture_urls(record, true);
    }
    head.picture_accessible_name = QStringLiteral("Imagen de %1").arg(name);
    head.shiny_picture_accessible_name = QStringLiteral("Imagen variocolor de %1").arg(name);
    head.cry_url = record.cry_url;
    head.cry_accessible_name = QStringLiteral("Reproducir el grito de %1").arg(name);
    return head;
}

AbilitiesModel abilities_model(const std::vector<AbilityInfo>& abilities, SpanishVariant variant,
                               const std::vector<QString>& notes) {
    // Notes are matched to abilities by position. The list may be shorter than the abilities, or
    // empty: those beyond its end get an empty note.
    AbilitiesModel model;
    model.visible = true;
    for (std::size_t at = 0; at < abilities.size(); ++at) {
        const AbilityInfo& ability = abilities[at];
        const QString text = ability_text(ability, variant);
        const QString description = with_note(qs(ability.description.in(variant)),
                                              at < notes.size() ? notes[at] : QString());
        // Handed to Qt as rich text that reads literally, wrapping when long.
        const QString tip = Qt::convertFromPlainText(text + QStringLiteral(":\n") + description,
                                                     Qt::WhiteSpaceNormal);
        // The address is built from the ability's name field and not from the text shown, which
        // changes with the variant.
        model.chips.push_back({text, tip, qs(page_address({PageKind::ability, ability.name}))});
    }
    return model;
}

StatsModel stats_model(const StatMap& stats) {
    StatsModel model;
    model.visible = true;
    // Rows follow the order of `stats`, not that of STAT_STYLES, which is only searched for the
    // look of each one.
    for (const auto& [identifier, base_value] : stats) {
        const std::string_view name = identifier;
        const auto* style =
            std::find_if(STAT_STYLES.begin(), STAT_STYLES.end(),
                         [name](const StatStyle& s) { return s.identifier == name; });
        // For a stat not in the table `style` points past its end and must not be read; the row
        // then shows the identifier itself, in grey.
        const bool known = style != STAT_STYLES.end();
        const QString label = known ? QString::fromUtf8(style->label) : qs(identifier);
        // A value beyond the bar's range shows as a full (or empty) bar with its own
        // number as text.
        model.rows.push_back({label, QString::fromLatin1(known ? style->colour : "#888"),
                              std::clamp(base_value, 0, MAX_BASE_VALUE),
                              QString::number(base_value),
                              QStringLiteral("%1: %2").arg(label).arg(base_value)});
    }
    return model;
}

MultiplierListModel multiplier_list_model(const std::vector<TypeMultiplier>& multipliers,
                                          SpanishVariant variant) {
    // Keeps the order it is given. A multiplier of 2 reads "(x2.0)" and one of 0.5 reads "(x0.5)".
    MultiplierListModel model;
    for (const TypeMultiplier& entry : multipliers) {
        model.rows.push_back({type_chip_model(entry.type, variant),
                              QStringLiteral("(x%1)").arg(format_multiplier(entry.multiplier))});
    }
    return model;
}

MultiplierListModel weaknesses_model(const PokemonInfo& record, SpanishVariant variant,
                                     const TypeChart& chart, int generation) {
    // The rows come from the types alone; what the abilities change is told in the notes, not
    // worked into the multipliers.
    MultiplierListModel model = multiplier_list_model(get_weaknesses(record.types, chart), variant);
    model.notes =
        ability_notes(record.types, record.abilities_full, variant, chart, generation).weaknesses;
    return model;
}

MultiplierListModel resistances_model(const PokemonInfo& record, SpanishVariant variant,
                                      const TypeChart& chart, int generation) {
    MultiplierListModel model;
    // When this holds, the list worked out from the types is left out and only the notes speak.
    if (!only_super_effective_hits(record.abilities_full, generation)) {
        model = multiplier_list_model(get_resistances_and_immunities(record.types, chart), variant);
    }
    // Set after the list, since the assignment above replaces the whole model and would wipe out
    // notes set earlier.
    model.notes =
        ability_notes(record.types, record.abilities_full, variant, chart, generation).resistances;
    return model;
}

// Takes the first MAX_COUNTER_TYPES weaknesses, in the chart function's order, and then drops the
// useless ones. A dropped type is not replaced by the next weakness, so the result can be shorter
// than the limit even when more weaknesses exist.
std::vector<std::string> counter_types(const PokemonInfo& record, const TypeChart& chart,
                                       int generation) {
    const std::vector<TypeMultiplier> weaknesses = get_weaknesses(record.types, chart);
    std::vector<std::string> types;
    for (std::size_t i = 0; i < std::min(weaknesses.size(), MAX_COUNTER_TYPES); ++i) {
        // The check for no abilities matters: both counts compared below would be 0, thus equal,
        // and each weakness would be dropped. With two abilities of which one is immune, 1 is not
        // 2 and the type stays.
        const std::string& type = weaknesses[i].type;
        // A type that does nothing whatever the ability is no counter; one that does
        // nothing with only some abilities is, marked (counters_model).
        const bool useless =
            !record.abilities_full.empty() &&
            abilities_immune_to(type, record.types, record.abilities_full, chart, generation)
                    .size() == record.abilities_full.size();
        if (!useless) {
            types.push_back(type);
        }
    }
    return types;
}

CountersModel counters_model(const PokemonInfo& record,
                             const std::map<std::string, std::vector<std::string>>& members,
                             SpanishVariant variant, const TypeChart& chart, int generation) {
    CountersModel model;
    // Depends on the weaknesses and not on the rows, so the separator is there before the members
    // of any type have arrived.
    model.separator = !get_weaknesses(record.types, chart).empty();
    for (const std::string& type : counter_types(record, chart, generation)) {
        const auto found = members.find(type);
        // A type whose members are not there yet is passed over; calling again once they have come
        // gives its row.
        if (found == members.end()) {
            continue;
        }
        std::vector<LinkModel> names;
        for (const std::string& name : found->second) {
            if (name != record.name) {
                // The service's identifiers, shown and searched as they are.
                names.push_back({qs(name), false, {}, {}});
            }
        }
        // A type left with no names gets no row, so no chip stands alone.
        if (!names.empty()) {
            model.rows.push_back(
                {type_chip_model(type, variant), std::move(names), COUNTER_COLUMNS,
                 counter_note(abilities_immune_to(type, record.types, record.abilities_full, chart,
                                                  generation),
                              variant)});
        }
    }
    return model;
}

NameRowModel forms_model(const SpeciesInfo& species, const PokemonInfo& record,
                         SpanishVariant variant) {
    NameRowModel model{
        QStringLiteral("Formas:"), QStringLiteral("ResultValueLabel"), {}, FORM_COLUMNS};
    // With a single variety there is no other form to go to, so the row keeps its title and has no
    // names.
    if (species.varieties.size() < 2) {
        return model;
    }
    // The current form is marked here, while the texts are still identifiers. The loop below
    // changes only text and query, so a translated name keeps its mark.
    model.names = name_links(species.varieties, qs(record.name));
    const std::string& local_name = species.local_name.in(variant);
    for (std::size_t i = 0; i < species.varieties.size(); ++i) {
        // Only the default variety takes the local name; the others keep their identifiers, which
        // tell them apart.
        if (species.varieties[i] == species.default_variety && !local_name.empty()) {
            // Searched by its identifier, which is what a search takes.
            model.names[i].query = model.names[i].text;
            // Must follow the line above, which saves the identifier that this one overwrites.
            model.names[i].text = qs(local_name);
        }
    }
    return model;
}

// No name is current here, hence the empty string. There are as many columns as there can be
// suggestions, so that they fit in one row.
NameRowModel suggestions_model(const std::vector<std::string>& names) {
    return {QStringLiteral("¿Quisiste decir…?"), QStringLiteral("ResultTitleLabel"),
            name_links(names, QString()), static_cast<int>(MAX_NAME_SUGGESTIONS)};
}

std::optional<QString> entry_model(const std::optional<SpanishText>& entry_text,
                                   SpanishVariant variant) {
    // No entry stays no entry, so the caller can tell it from a text, which comes back in
    // quotation marks.
    if (!entry_text) {
        return std::nullopt;
    }
    return QStringLiteral("\"%1\"").arg(qs(entry_text->in(variant)));
}

EvolutionModel evolution_model(const std::vector<EvolutionStage>& stages, const PokemonInfo& record,
                               const QString& record_name, const NameBook& names,
                               SpanishVariant variant, const std::vector<QString>& notes) {
    // The current marks, names and conditions each get one element per stage, so an index into the
    // stages fits all of them.
    EvolutionModel model{stages, {}, {}, {}};
    // The stages are known by their species' numbers.
    const std::string shown = last_path_segment(record.species_url);
    for (std::size_t at = 0; at < stages.size(); ++at) {
        const EvolutionStage& stage = stages[at];
        // Compared as text, number against number, so the mark does not depend on the language or
        // on which form of the species is shown.
        const bool current = stage.id == shown;
        model.current.push_back(current);
        // The current stage takes the name the rest of the page uses, which for another form
        // differs from the stage's own.
        model.names.push_back(current ? record_name : qs(stage.name));
        const QString phrase = conditions_phrase(stage.conditions, names, variant);
        // A stage reached by no phrase has nothing for a note to follow.
        model.conditions.push_back(
            phrase.isEmpty() || at >= notes.size() ? phrase : with_note(phrase, notes[at]));
    }
    return model;
}

CaptureModel capture_model(const std::optional<EncounterMap>& places, const NameBook& names,
                           SpanishVariant variant) {
    // Places not had yet and a map with no places both give a model without lines; this function
    // does not tell them apart.
    CaptureModel model;
    if (!places) {
        return model;
    }
    // Handed to name_or as the way to make a label out of a version's identifier.
    const auto version_rule = [](std::string_view identifier) {
        return capitalised(dehyphenated(identifier));
    };
    for (const auto& [place, versions] : *places) {
        QStringList labels;
        for (const ServiceRef& version : versions) {
            const QString label = name_or(names, version, variant, version_rule);
            // Compares labels, not identifiers: two versions that come out under the same label
            // are listed once, where the first stood.
            if (!labels.contains(label)) {
                labels.append(label);
            }
        }
        // Only the place and this text count towards the limit, not the ": " between them. A place
        // of 20 and versions of 40 make 60, which does not wrap; 41 would.
        const QString versions_text = labels.join(QStringLiteral(", "));
        // A long list of versions wraps instead of widening the whole page; short lines,
        // most of them, stay on one line.
        model.lines.push_back(
            {QStringLiteral("<b>%1</b>: %2")
                 .arg(qs(place).toHtmlEscaped(), versions_text.toHtmlEscaped()),
             place.size() + static_cast<std::size_t>(versions_text.size()) > LONG_CAPTURE_LINE});
    }
    return model;
}

// Filters a stored list, which may hold anything: entries that do not parse as an address,
// overlong ones and repeats are dropped, and the order of the rest is kept.
std::vector<std::string> plain_recent_names(const QStringList& stored) {
    constexpr qsizetype MAX_NAME_LENGTH = 40;
    // A Pokémon's plain name, or the address of a move's, an ability's or a type's page.
    const auto plain = [](const QString& name) {
        // The limit is on the identifier alone, so the part of an address that tells the kind of
        // page does not use it up.
        const std::optional<PageTarget> target = parse_page_address(name.toStdString());
        return target && target->identifier.size() <= MAX_NAME_LENGTH;
    };
    std::vector<std::string> names;
    for (const QString& name : stored) {
        // Counts the names kept, not those read, so a dropped entry does not take the place of a
        // good one further on.
        if (names.size() == MAX_RECENT_POKEMON) {
            break;
        }
        const std::string text = name.toStdString();
        if (plain(name) && std::find(names.begin(), names.end(), text) == names.end()) {
            names.push_back(text);
        }
    }
    return names;
}

// Puts the new name in front and filters the whole list. As the first of two equal names is the
// one kept, this also moves a known name forward: "b" added to a, b, c gives b, a, b, c and then
// b, a, c. In a full list the last name falls off, and a name that is not plain is simply not
// added.
QStringList with_recent_name(const QStringList& stored, const std::string& name) {
    QStringList recent = stored;
    recent.prepend(qs(name));
    QStringList kept;
    for (const std::string& plain : plain_recent_names(recent)) {
        kept.append(qs(plain));
    }
    return kept;
}

Page start_page(const std::vector<std::string>& recent, const NamesTable& table,
                SpanishVariant variant) {
    Page page;
    page.start.visible = true;
    page.start.invitation = QStringLiteral(
        "Escribe el nombre o el número de un Pokémon (por ejemplo, pikachu o 25) y pulsa "
        "Intro o Buscar.");
    page.start.recent = {QStringLiteral("Vistos recientemente:"),
                         QStringLiteral("ResultTitleLabel"),
                         {},
                         COUNTER_COLUMNS};
    // Expects a list that plain_recent_names has filtered, and shows it in the order given.
    for (const std::string& address : recent) {
        // What the list keeps is plain (plain_recent_names).
        const PageTarget target = parse_page_address(address).value_or(PageTarget{});
        const QString name = subject_name(target, table, variant);
        // The text is the name in the chosen variant, while the query keeps the stored address, so
        // the link leads to the same page whatever the language.
        page.start.recent.names.push_back(
            LinkModel{.text = name, .current = false, .query = qs(address), .action = {}});
    }
    return page;
}

}  // namespace velmoria
