/*
 * Builds a Pokémon's Page from whatever answers a PageSources holds at the time. record_page first
 * derives the record as the shown game has it, then fills the sections one after another, leaving
 * a section at its empty default while the answers it needs are not there. shown_game supplies the
 * generation and versions that steer this, and record_moves makes the move tables, for record_page
 * too. No state is kept between calls, so a later answer shows once the page is built again.
 */
#include "page/record_page.h"

#include "page/capture_places.h"
#include "page/text_sources.h"
#include "rules/game_values.h"

namespace velmoria {
namespace {

// The reference points into what `sources` refers to, or to an empty list that lasts as long as
// the program; it must not be kept beyond the sources.
const std::vector<VersionGroup>& known_groups(const PageSources& sources) {
    static const std::vector<VersionGroup> none;
    return sources.version_groups ? *sources.version_groups : none;
}

}  // namespace

// An unlisted name, or a group whose generation gives no number, yields the default ShownGame; its
// `version_group` does not repeat the name asked for.
ShownGame shown_game(const std::string& name, const std::vector<VersionGroup>& groups) {
    for (const VersionGroup& group : groups) {
        if (group.name != name) {
            continue;
        }
        const std::optional<int> generation = generation_number(group.generation);
        if (!generation) {
            return {};
        }
        ShownGame game{.version_group = name, .generation = *generation, .versions = {}};
        for (const ServiceRef& version : group.versions) {
            game.versions.push_back(version.name);
        }
        return game;
    }
    return {};
}

MovesModel record_moves(const PageSources& sources, SpanishVariant variant, const ShownGame& game) {
    if (!sources.record) {
        return {};
    }
    const std::vector<VersionGroup>& groups = known_groups(sources);
    const Learnset& learnset = sources.record->learnset;
    // An empty `version_group` means no game was chosen, so the learnset and the known groups
    // decide which one the tables show.
    const std::string shown =
        game.version_group.empty() ? shown_version_group(learnset, groups) : game.version_group;
    return moves_model(learnset, shown, sources.move_details, sources.asked_move_tabs, variant,
                       groups);
}

Page record_page(const PageSources& sources, SpanishVariant variant, const ShownGame& game) {
    const int generation = game.generation;
    const std::vector<VersionGroup>& groups = known_groups(sources);
    Page page;
    if (!sources.record) {
        return page;
    }
    // Without abilities in a game that has none: they change no match-up there either.
    const PokemonInfo record = record_in_game(*sources.record, generation, game.version_group);
    const TypeChart& chart = type_chart_of_generation(generation);
    // Null until the species has answered; the name then falls back to the record's own.
    const SpeciesInfo* species = sources.species ? &*sources.species : nullptr;
    const QString name = shown_name(record, species, variant);
    page.head = head_model(record, name, variant);
    if (game_has_abilities(generation, game.version_group) && sources.abilities_described) {
        page.abilities =
            abilities_model(record.abilities_full, variant,
                            description_notes(record.abilities_full, game.version_group, groups,
                                              sources.names, variant));
    }
    page.stats = stats_model(record.stats);
    page.moves = record_moves(sources, variant, game);
    // Match-ups wait for the abilities because their notes name them. Unlike the chips above, they
    // also show in a game without abilities, where the types alone decide.
    if (sources.abilities_described) {
        page.weaknesses = weaknesses_model(record, variant, chart, generation);
        page.counters = counters_model(record, sources.counter_members, variant, chart, generation);
        page.resistances = resistances_model(record, variant, chart, generation);
    }
    if (species != nullptr) {
        page.forms = forms_model(*species, record, variant);
        const std::optional<SourcedText> entry = entry_in_game(*species, game.versions, groups);
        if (entry && sources.entry_named) {
            page.entry = with_note(*entry_model(entry->text, variant),
                                   version_note(entry->sources.in(variant), game.versions, groups,
                                                sources.names, variant));
        }
    }
    if (!sources.stages.empty() && sources.stages_named) {
        // The notes are matched to stages by position, so the model and condition_notes must both
        // get this same list.
        const std::vector<EvolutionStage> stages =
            stages_in_game(sources.stages, game.version_group, groups);
        page.evolution = evolution_model(
            stages, record, name, sources.names, variant,
            condition_notes(stages, game.version_group, groups, sources.names, variant));
    }
    if (sources.places_named) {
        page.capture = game_capture_model(sources.places, game, groups, sources.locations.get(),
                                          sources.place_names, sources.names, variant,
                                          sources.capture_games_named);
    }
    return page;
}

}  // namespace velmoria
