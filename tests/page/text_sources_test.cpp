// The notes after a text taken from another game or language than the page's: the
// version after an entry text, the game after a description, "(en inglés)" after an
// English one; and those notes on the page, from answers written here.
#include "page/text_sources.h"
#include "page/move_box_model.h"
#include "page/record_page.h"
#include "service/evolution.h"
#include "service/json_reading.h"
#include "service/move_details.h"
#include "service/pokemon_record.h"

#include <gtest/gtest.h>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::text_sources_cases {
namespace {

constexpr SpanishVariant SPAIN = SpanishVariant::spain;
constexpr SpanishVariant LATIN_AMERICA = SpanishVariant::latin_america;

// Two games; Sword's and Shield's names differ between the variants here, to tell them
// apart.
std::vector<VersionGroup> two_games() {
    return {{.name = "x-y",
             .url = "u/vg/15",
             .order = 15,
             .generation = "generation-vi",
             .versions = {{"x", "u/v/23"}, {"y", "u/v/24"}}},
            {.name = "sword-shield",
             .url = "u/vg/20",
             .order = 20,
             .generation = "generation-viii",
             .versions = {{"sword", "u/v/33"}, {"shield", "u/v/34"}}}};
}

NameBook version_names() {
    return {{"u/v/23", "X"},
            {"u/v/24", "Y"},
            {"u/v/33", {"Espada", "Espada (419)"}},
            {"u/v/34", {"Escudo", "Escudo (419)"}}};
}

// A note on the page of X / Y, after a text whose source is a version (an entry text) or
// a version group (a description, evolution conditions).
struct NoteCase {
    std::string label;
    TextSource source;
    bool version;
    QString note;
};

TEST(TextSourcesTest, NotesNameAnotherGameOrTheEnglishLanguage) {
    const std::vector<VersionGroup> groups = two_games();
    const NameBook names = version_names();
    const std::vector<std::string> x_y = {"x", "y"};
    for (const NoteCase& c : std::vector<NoteCase>{
             {"the game's own version", {.game = "y"}, true, ""},
             {"another game's version", {.game = "shield"}, true, "(Escudo)"},
             {"an unknown version, by its identifier",
              {.game = "lets-go-eevee"},
              true,
              "(Lets go eevee)"},
             {"the game's own group", {.game = "x-y"}, false, ""},
             {"another group, as the box names it",
              {.game = "sword-shield"},
              false,
              "(Espada / Escudo)"},
             {"an unknown group, by its identifier",
              {.game = "legends-arceus"},
              false,
              "(Legends arceus)"},
             {"an English text, whatever its game",
              {.game = "shield", .english = true},
              true,
              "(en inglés)"},
             {"an English description", {.game = "", .english = true}, false, "(en inglés)"},
             {"a version not told", {}, true, ""},
             {"a group not told", {}, false, ""},
         }) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.version ? version_note(c.source, x_y, groups, names, SPAIN)
                            : group_note(c.source, "x-y", groups, names, SPAIN),
                  c.note);
    }
    // Without a game shown (the page before the games are known) only the language.
    EXPECT_EQ(version_note({.game = "shield"}, {}, groups, names, SPAIN), "");
    EXPECT_EQ(group_note({.game = "sword-shield"}, "", groups, names, SPAIN), "");
    EXPECT_EQ(group_note({.english = true}, "", groups, names, SPAIN), "(en inglés)");
    // Each variant's names.
    EXPECT_EQ(version_note({.game = "shield"}, x_y, groups, names, LATIN_AMERICA),
              "(Escudo (419))");
    EXPECT_EQ(group_note({.game = "sword-shield"}, "x-y", groups, names, LATIN_AMERICA),
              "(Espada (419) / Escudo (419))");
}

// --- Texts in English, for want of Spanish ones ----------------------------------------

PageSources english_sources() {
    PageSources sources;
    PokemonInfo record;
    record.name = "Mon";
    record.id = 1;
    record.types = {"normal"};
    record.species_url = "u/species/1";
    // One ability has English texts only, the other a Spanish flavour text of Sword /
    // Shield.
    AbilityInfo english{.name = "english-only", .is_hidden = false, .slot = 1};
    const AbilityText english_text = select_ability_text(JsonDocument(R"({
        "effect_entries": [{"effect": "Raises Speed.", "language": {"name": "en"}}],
        "flavor_text_entries": [{"flavor_text": "Speed up.", "language": {"name": "en"},
                                 "version_group": {"name": "sword-shield"}}]})")
                                                             .root());
    english.description = english_text.description;
    english.description_sources = english_text.description_sources;
    AbilityInfo spanish{.name = "spanish", .is_hidden = true, .slot = 3};
    const AbilityText spanish_text = select_ability_text(JsonDocument(R"({
        "flavor_text_entries": [{"flavor_text": "Sube la velocidad.",
                                 "language": {"name": "es"},
                                 "version_group": {"name": "sword-shield"}}]})")
                                                             .root());
    spanish.description = spanish_text.description;
    spanish.description_sources = spanish_text.description_sources;
    record.abilities_full = {english, spanish};
    sources.record = std::make_shared<const PokemonInfo>(record);
    sources.species = shape_species(JsonDocument(R"({
        "flavor_text_entries": [
            {"flavor_text": "Ein Samen.", "language": {"name": "de"},
             "version": {"name": "x"}},
            {"flavor_text": "A\nseed.", "language": {"name": "en"},
             "version": {"name": "shield"}}],
        "evolution_chain": {"url": "u/chain/1"}})")
                                        .root());
    sources.version_groups = std::make_shared<const std::vector<VersionGroup>>(two_games());
    sources.names = version_names();
    return sources;
}

TEST(TextSourcesTest, AnEnglishTextSaysSoAfterIt) {
    const PageSources sources = english_sources();
    const std::vector<VersionGroup>& groups = *sources.version_groups;
    // In either game, and on the default page, whose game is not known here.
    for (const std::string& game :
         {std::string("x-y"), std::string("sword-shield"), std::string()}) {
        SCOPED_TRACE(game);
        const Page page = record_page(sources, SPAIN, shown_game(game, groups));
        EXPECT_EQ(page.entry, "\"A seed.\" (en inglés)");
        ASSERT_EQ(page.abilities.chips.size(), 2u);
        EXPECT_TRUE(page.abilities.chips[0].tool_tip.contains("Raises Speed. (en inglés)"))
            << page.abilities.chips[0].tool_tip.toStdString();
    }
    // The Spanish description names its game where another is shown.
    const auto spanish_tip = [&](const std::string& game) {
        return record_page(sources, SPAIN, shown_game(game, groups)).abilities.chips[1].tool_tip;
    };
    EXPECT_TRUE(spanish_tip("x-y").contains("Sube la velocidad. (Espada / Escudo)"));
    EXPECT_TRUE(spanish_tip("sword-shield").contains("Sube la velocidad."));
    EXPECT_FALSE(spanish_tip("sword-shield").contains("Escudo"));
    // The load asks for the names of Sword and Shield, which the second note shows, in
    // either variant; none for "(en inglés)".
    EXPECT_EQ(note_name_urls(sources, shown_game("x-y", groups)),
              (std::vector<std::string>{"u/v/33", "u/v/34"}));
    EXPECT_TRUE(note_name_urls(sources, shown_game("sword-shield", groups)).empty());
}

TEST(TextSourcesTest, TheMoveBoxNamesWhereItsDescriptionComesFrom) {
    const std::vector<VersionGroup> groups = two_games();
    const NameBook names = version_names();
    const MoveRowModel row{.name = "Golpe", .identifier = "hit", .url = "u/move/1"};
    const MoveDetails english = shape_move_details(JsonDocument(R"({
        "name": "hit", "power": 40, "accuracy": 100, "pp": 35,
        "flavor_text_entries": [{"flavor_text": "Hits.", "language": {"name": "en"},
                                 "version_group": {"name": "x-y"}}]})")
                                                       .root());
    EXPECT_TRUE(move_box_model(row, english, "x-y", groups, names, SPAIN)
                    .text.contains("<p>Hits. (en inglés)</p>"));
    const MoveDetails spanish = shape_move_details(JsonDocument(R"({
        "name": "hit", "power": 40, "accuracy": 100, "pp": 35,
        "flavor_text_entries": [{"flavor_text": "Golpea.", "language": {"name": "es"},
                                 "version_group": {"name": "sword-shield"}}]})")
                                                       .root());
    EXPECT_TRUE(move_box_model(row, spanish, "x-y", groups, names, LATIN_AMERICA)
                    .text.contains("<p>Golpea. (Espada (419) / Escudo (419))</p>"));
    EXPECT_TRUE(move_box_model(row, spanish, "sword-shield", groups, names, SPAIN)
                    .text.contains("<p>Golpea.</p>"));
}

}  // namespace
}  // namespace velmoria::text_sources_cases
