// The result page as plain data: one struct per section, holding every text that
// section shows, already decided, in the order it shows them. A search builds a Page
// from the shaped records with the free functions below, without any widget; the
// sections (page_view.h) only show it. An empty section is one that the page hides.
#pragma once

#include "page/subject_model.h"
#include "rules/generation_rules.h"
#include "rules/type_chart.h"
#include "service/evolution.h"
#include "service/names_table.h"
#include "service/records.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// A type chip: the identifier (for the look's `class` "type-{type}"), the text shown and
// what a screen reader reads.
struct TypeChipModel {
    QString type;
    QString text;
    QString accessible_name;

    friend bool operator==(const TypeChipModel&, const TypeChipModel&) = default;
};

// A name that opens its Pokémon: the search takes `query`, or the shown text when
// that is empty (a Spanish name shown for a service identifier has a query of its
// own). The one for the Pokémon shown now is marked instead and does nothing.
struct LinkModel {
    QString text;
    bool current = false;
    QString query;
    // What the link's tool tip and a screen reader say it does; empty: "Ver {text}".
    QString action;

    friend bool operator==(const LinkModel&, const LinkModel&) = default;
};

// The name line, the type chips, the picture with its colour switch, and the cry.
struct HeadModel {
    // Whether the head shows a record, or is the empty page.
    bool record = false;
    QString name_line = QStringLiteral("Pokémon:");
    // The Pokémon's name alone, as the name line shows it; empty on the empty page.
    QString name;
    std::vector<TypeChipModel> types;
    // The picture's sources, best first, in plain and in shiny colours; each list empty
    // when the record has none (the placeholder shows instead).
    std::vector<std::string> picture_urls;
    std::vector<std::string> shiny_picture_urls;
    QString picture_accessible_name;
    QString shiny_picture_accessible_name;
    // Absent when the record has none: the cry button says so.
    std::optional<std::string> cry_url;
    QString cry_accessible_name;

    friend bool operator==(const HeadModel&, const HeadModel&) = default;
};

// A titled row of names as links in a grid of `columns` ("Formas:", "¿Quisiste
// decir…?"); hidden when it has no names.
struct NameRowModel {
    QString title;
    QString title_object_name;
    std::vector<LinkModel> names;
    int columns = 1;

    friend bool operator==(const NameRowModel&, const NameRowModel&) = default;
};

// An ability chip: its name, its description as a tool tip, and the address of the
// ability's page ("ability/static"), which the chip opens.
struct AbilityChipModel {
    QString text;
    QString tool_tip;
    QString query;

    friend bool operator==(const AbilityChipModel&, const AbilityChipModel&) = default;
};

struct AbilitiesModel {
    bool visible = false;  // shown with every record, even one without abilities
    std::vector<AbilityChipModel> chips;

    friend bool operator==(const AbilitiesModel&, const AbilitiesModel&) = default;
};

// One base stat: its label, bar colour, the bar's value (within the bar's range), the
// number written on it and what a screen reader reads.
struct StatRowModel {
    QString label;
    QString colour;
    int bar_value = 0;
    QString value_text;
    QString accessible_name;

    friend bool operator==(const StatRowModel&, const StatRowModel&) = default;
};

struct StatsModel {
    bool visible = false;
    std::vector<StatRowModel> rows;

    friend bool operator==(const StatsModel&, const StatsModel&) = default;
};

// A weakness or resistance row: the chip, then "(x{multiplier})".
struct MultiplierRowModel {
    TypeChipModel type;
    QString multiplier;

    friend bool operator==(const MultiplierRowModel&, const MultiplierRowModel&) = default;
};

// The weaknesses or the resistances, from the types alone, then a line for each of
// the Pokémon's abilities that changes them (ability_notes.h); hidden when there is
// neither.
struct MultiplierListModel {
    std::vector<MultiplierRowModel> rows;
    std::vector<QString> notes;

    friend bool operator==(const MultiplierListModel&, const MultiplierListModel&) = default;
};

// Pokémon of one of the strongest weakness types, as links after that type's chip;
// `note` names the abilities with which that type does nothing (empty: none).
struct CounterRowModel {
    TypeChipModel type;
    std::vector<LinkModel> names;
    int columns = 4;
    QString note;

    friend bool operator==(const CounterRowModel&, const CounterRowModel&) = default;
};

struct CountersModel {
    std::vector<CounterRowModel> rows;
    // The line under the match-up sections shows with the weaknesses, counters or not.
    bool separator = false;

    friend bool operator==(const CountersModel&, const CountersModel&) = default;
};

// The chain as its stages (with their picture addresses and parents, which draw the
// tree), which of them is the Pokémon shown, and for each stage its name as shown and
// how it is reached (evolution_phrases.h); hidden when it has no stages.
struct EvolutionModel {
    std::vector<EvolutionStage> stages;
    std::vector<bool> current;
    std::vector<QString> names;
    std::vector<QString> conditions;

    friend bool operator==(const EvolutionModel&, const EvolutionModel&) = default;
};

// One row of a move table: the move's cells as shown (moves_model.h), the numbers by
// which its columns sort (absent: "…" or "—", which sort last), what a screen reader
// reads for the row, and the move's address for its details.
struct MoveRowModel {
    std::optional<int> level;
    QString name;
    std::string identifier;
    std::string url;
    TypeChipModel type;  // empty `type` while the details are awaited or missing
    QString category;
    QString power;
    QString accuracy;
    QString pp;
    std::optional<int> power_value;
    std::optional<int> accuracy_value;
    std::optional<int> pp_value;
    QString accessible_text;

    friend bool operator==(const MoveRowModel&, const MoveRowModel&) = default;
};

// One learn method's moves: its title ("Nivel (20)", "Nivel (12/20)" while its moves
// arrive), its rows, and how many of them have their answer.
struct MoveTabModel {
    QString name;
    QString title;
    std::vector<MoveRowModel> rows;
    std::size_t filled = 0;

    friend bool operator==(const MoveTabModel&, const MoveTabModel&) = default;
};

// The tabs, "Otros" only when it has moves; the version group shown.
struct MovesModel {
    std::string game;
    std::vector<MoveTabModel> tabs;

    friend bool operator==(const MovesModel&, const MovesModel&) = default;
};

// One capture line, as rich text ("<b>{place}</b>: {versions}"); a long one wraps.
struct CaptureLineModel {
    QString text;
    bool wraps = false;

    friend bool operator==(const CaptureLineModel&, const CaptureLineModel&) = default;
};

// A game the Pokémon is caught in, as a link that shows the page in that game.
struct GameLinkModel {
    LinkModel link;
    std::string version_group;

    friend bool operator==(const GameLinkModel&, const GameLinkModel&) = default;
};

// The places of the game shown; when it has none, a line that says so ("No se captura
// en X / Y.") and the games where the Pokémon is caught, newest first. A Pokémon caught
// in no game has only the line. Empty (hidden) while the places are awaited or could
// not be had.
struct CaptureModel {
    QString note;
    std::vector<CaptureLineModel> lines;
    std::vector<GameLinkModel> games;

    friend bool operator==(const CaptureModel&, const CaptureModel&) = default;
};

// The page before the first search: what to do, and the Pokémon viewed lately as
// links, most recent first ("Vistos recientemente:"); the head is hidden meanwhile.
struct StartModel {
    bool visible = false;
    QString invitation;
    NameRowModel recent;

    friend bool operator==(const StartModel&, const StartModel&) = default;
};

// The parts of a page that wait for answers. A load stopped before their answers came
// marks them "Búsqueda cancelada." (STOPPED_NOTICE).
enum class PagePart { abilities, match_ups, counters, entry, evolution, moves, capture };
inline constexpr const char* STOPPED_NOTICE = "Búsqueda cancelada.";
// A page whose answer came from a server whose certificate could not be trusted: what
// the search found is unknown, so it does not say "No encontrado.".
inline constexpr const char* UNTRUSTED_SERVICE_NOTICE =
    "Conexión no segura: el certificado del servicio no es válido.";

// The whole page, top to bottom. A default Page is the empty page.
struct Page {
    StartModel start;
    HeadModel head;
    NameRowModel suggestions;
    // The pages of other kinds the search's text also names ("¿Buscabas el movimiento
    // Psíquico?"), under the head.
    NameRowModel alternatives;
    NameRowModel forms;
    std::optional<QString> entry;
    AbilitiesModel abilities;
    StatsModel stats;
    MultiplierListModel weaknesses;
    MultiplierListModel resistances;
    CountersModel counters;
    EvolutionModel evolution;
    MovesModel moves;
    CaptureModel capture;
    // A move's, an ability's or a type's page (subject_model.h): the Pokémon's sections
    // are then empty.
    std::optional<SubjectModel> subject;
    // The parts whose answers had not come when the page's load stopped.
    std::vector<PagePart> stopped;

    friend bool operator==(const Page&, const Page&) = default;
};

// The stat bars' range: the service has no base value above it.
inline constexpr int MAX_BASE_VALUE = 255;

// Counters: Pokémon of at most this many of the strongest weakness types.
inline constexpr std::size_t MAX_COUNTER_TYPES = 2;

TypeChipModel type_chip_model(const std::string& type, SpanishVariant variant);

// The Pokémon's name as the page shows it: the species' name in `variant` when the
// record is the species' default variety and the species answer (absent: not at
// hand) has one, else the record's own name.
QString shown_name(const PokemonInfo& record, const SpeciesInfo* species, SpanishVariant variant);

// The head picture's sources as shown: the shiny ones when `shiny` and it has any.
const std::vector<std::string>& shown_picture_urls(const HeadModel& head, bool shiny);

// The sections that the record alone decides (the head's name comes from shown_name).
HeadModel head_model(const PokemonInfo& record, const QString& name, SpanishVariant variant);
// `notes` (by position; none for fewer) follow the abilities' descriptions in their tool
// tips: where each was taken from (text_sources.h).
AbilitiesModel abilities_model(const std::vector<AbilityInfo>& abilities, SpanishVariant variant,
                               const std::vector<QString>& notes = {});
// One bar per stat in the order of `stats`, each known stat with its Spanish label and
// colour (generation I's "special" reads "Especial"), another with its identifier in grey.
StatsModel stats_model(const StatMap& stats);

// A multiplier in its shortest decimal form with at least one digit after the point:
// 2.0, 4.0, 0.25.
QString format_multiplier(double multiplier);

// Rows of type multipliers, in the given order: "Ground (x4.0)".
MultiplierListModel multiplier_list_model(const std::vector<TypeMultiplier>& multipliers,
                                          SpanishVariant variant);
// The weaknesses (x2 and x4, strongest first) and the resistances and immunities of the
// record's types under `chart`, each with what its abilities change in the games of
// `generation` (ability_effects.h: an effect that does not hold yet changes nothing).
// When every ability it can have lets only super-effective hits land, that line stands
// for the resistances' rows.
MultiplierListModel weaknesses_model(const PokemonInfo& record, SpanishVariant variant,
                                     const TypeChart& chart = NEWEST_TYPE_CHART,
                                     int generation = NEWEST_GENERATION);
MultiplierListModel resistances_model(const PokemonInfo& record, SpanishVariant variant,
                                      const TypeChart& chart = NEWEST_TYPE_CHART,
                                      int generation = NEWEST_GENERATION);
// The types whose Pokémon are suggested as counters: the strongest weaknesses under
// `chart`, less any that every ability the record can have makes useless in the games
// of `generation`.
std::vector<std::string> counter_types(const PokemonInfo& record,
                                       const TypeChart& chart = NEWEST_TYPE_CHART,
                                       int generation = NEWEST_GENERATION);
// A row for each counter type with members other than the record's, in the order of
// `counter_types(record, chart, generation)`, marked when some of its abilities make the
// type useless; `members` holds each type's Pokémon names.
CountersModel counters_model(const PokemonInfo& record,
                             const std::map<std::string, std::vector<std::string>>& members,
                             SpanishVariant variant, const TypeChart& chart = NEWEST_TYPE_CHART,
                             int generation = NEWEST_GENERATION);

// "Formas:" when the species has more than one variety; the record's is marked, and
// the default one shows the species' name in `variant` when it has one.
NameRowModel forms_model(const SpeciesInfo& species, const PokemonInfo& record,
                         SpanishVariant variant);
// "¿Quisiste decir…?" with close names, after a search that found nothing.
NameRowModel suggestions_model(const std::vector<std::string>& names);
// The entry text in `variant`, in quotes; absent when the species has none.
std::optional<QString> entry_model(const std::optional<SpanishText>& entry_text,
                                   SpanishVariant variant);
// The record's stage is marked and shows `record_name` (its name as the head shows
// it); the others keep their capitalised identifiers. The conditions name items,
// locations and moves from `names`; `notes` (by position; none for fewer) follow them:
// the game they were taken from (text_sources.h).
EvolutionModel evolution_model(const std::vector<EvolutionStage>& stages, const PokemonInfo& record,
                               const QString& record_name, const NameBook& names,
                               SpanishVariant variant, const std::vector<QString>& notes = {});
// The versions are named from `names` in `variant` (else their identifiers, as
// "Lets go pikachu"); versions with the same name show once, where first listed.
CaptureModel capture_model(const std::optional<EncounterMap>& places, const NameBook& names,
                           SpanishVariant variant);

// Pokémon remembered as viewed lately, at most this many.
inline constexpr std::size_t MAX_RECENT_POKEMON = 8;

// The remembered list as it may be shown: only plain service names (lower-case letters,
// digits and hyphens, at most 40 characters) or the addresses of a move's, an ability's or
// a type's page with such a name ("move/thunderbolt"), each once, the first eight of them.
// Anything else a damaged or edited settings file holds is dropped.
std::vector<std::string> plain_recent_names(const QStringList& stored);
// `stored` with `name` put first: what is remembered after viewing it.
QStringList with_recent_name(const QStringList& stored, const std::string& name);
// The page before the first search, listing `recent` (plain names and page addresses) as
// links, named from `table` in `variant` (a Pokémon capitalised when the table is empty).
Page start_page(const std::vector<std::string>& recent, const NamesTable& table = NamesTable(),
                SpanishVariant variant = SpanishVariant::spain);

}  // namespace velmoria
