// The team page without widgets, from small hand-made records and games: the game shown
// for a stored choice, the members left out of the counts (absent from the game, failed,
// loading) and their notes, each member's abilities and moves in the game, the defence
// grid's cells and weak spots with the ability counted, and the coverage from the chosen
// moves or the members' own types.
#include "page/team_page.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace velmoria::team_page_tests {
namespace {

// Every address in the tests is built on this one prefix, so a key such as `BASE + "version/y/"`
// matches the address that `group` gives the same version.
const std::string BASE = "https://pokeapi.co/api/v2/";

// `learnset_of` puts this address in each learned move, and the tests key `TeamSources::moves` by
// it. Both sides must build it here, or a move's answer would not be found for it.
std::string move_url(const std::string& move) {
    return BASE + "move/" + move + "/";
}

// A move learned in `games` by `method`.
struct Taught {
    std::string move;
    std::vector<std::string> games;
    // The default lets an entry give just the move and its games; a test names a method, such as
    // "machine" or "egg", where the move is learned another way.
    std::string method = "level-up";
};

// Builds the compact form of a learnset: games and methods are each held once in a list, and a
// move's `ways` refer to them by position. With {"lick", {"red-blue", "x-y"}} the games become
// positions 0 and 1, and a second move learned in "x-y" reuses position 1.
Learnset learnset_of(const std::vector<Taught>& taught) {
    Learnset learnset;
    // Gives the position of `item` in `list`, appending it when it is new, so positions follow the
    // order of first appearance and a repeated name gets its earlier position.
    const auto index_in = [](std::vector<std::string>& list, const std::string& item) {
        auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) {
            list.push_back(item);
            // `push_back` may move the vector's storage and invalidate `found`, so the iterator is
            // taken again from the end before the position is worked out.
            found = std::prev(list.end());
        }
        return static_cast<std::size_t>(found - list.begin());
    };
    for (const Taught& move : taught) {
        LearnedMove learned{.name = move.move, .url = move_url(move.move), .ways = {}};
        // The method is the same for all the games of a `Taught` entry, so its position is looked
        // up once, outside the loop over the games.
        const auto method = static_cast<std::uint8_t>(index_in(learnset.methods, move.method));
        for (const std::string& game : move.games) {
            learned.ways.push_back(
                {static_cast<std::uint16_t>(index_in(learnset.version_groups, game)), method, 1});
        }
        // An entry without games is still added, with empty `ways`. An empty `taught` gives a
        // learnset with no moves at all, as Porygon's record has.
        learnset.moves.push_back(std::move(learned));
    }
    return learnset;
}

// Slot and hidden flag matter to the tests: Pikachu's Lightning Rod is made with slot 3 and
// hidden, and is still expected among the choices, after Static in slot 1.
AbilityInfo ability(const std::string& name, int slot, bool hidden = false) {
    return AbilityInfo{.name = name, .is_hidden = hidden, .slot = slot};
}

// A record as the service would give it: `name` capitalised, its species by number.
std::shared_ptr<const PokemonInfo> record(const std::string& name, int species,
                                          std::vector<std::string> types,
                                          const std::vector<Taught>& taught,
                                          std::vector<AbilityInfo> abilities = {}) {
    PokemonInfo info;
    info.name = name;
    info.types = std::move(types);
    info.abilities_full = std::move(abilities);
    // The species number at the end of this address is what ties a record to a species row of
    // `table()`. Numbers without a row there, such as 74 for Geodude, leave the name in the record
    // as the one to show.
    info.species_url = BASE + "pokemon-species/" + std::to_string(species) + "/";
    info.learnset = learnset_of(taught);
    // The finished record is moved into a pointer to const, so a test that needs further fields
    // has to copy the record, change the copy and wrap it again, as `gengar` does.
    return std::make_shared<const PokemonInfo>(std::move(info));
}

// "black-white" is in `games()` but not here, so no record made with this list appears in that
// game. Being in a game means learning some move there, which is why nearly every record is given
// one.
const std::vector<std::string> EVERY_GAME = {"red-blue", "gold-silver", "ruby-sapphire", "x-y",
                                             "scarlet-violet"};

// Cursed Body today, Levitate up to generation VI.
std::shared_ptr<const PokemonInfo> gengar(const std::vector<std::string>& games = EVERY_GAME) {
    // Copied out of the shared record because that one is const; the past abilities are then added
    // to the copy.
    PokemonInfo info =
        *record("Gengar", 94, {"ghost", "poison"}, {{"lick", games}}, {ability("cursed-body", 1)});
    // The inner key 1 is the slot, the same one Cursed Body has today, so the older ability takes
    // its place instead of standing beside it. Generation 6 is the last one it holds for: Ruby /
    // Sapphire (generation III) gets Levitate, Scarlet / Violet (generation IX) Cursed Body.
    info.past_abilities = {{.generation = 6, .abilities = {{1, ability("levitate", 1)}}}};
    return std::make_shared<const PokemonInfo>(std::move(info));
}

// By default Pikachu is in every game of `EVERY_GAME` through a single move. Tests about games or
// moves pass their own list, which replaces the default and does not add to it.
std::shared_ptr<const PokemonInfo> pikachu(const std::vector<Taught>& taught = {
                                               {"thunder-shock", EVERY_GAME}}) {
    return record("Pikachu", 25, {"electric"}, taught,
                  {ability("static", 1), ability("lightning-rod", 3, true)});
}

std::shared_ptr<const PokemonInfo> charizard() {
    return record("Charizard", 6, {"fire", "flying"}, {{"ember", EVERY_GAME}},
                  {ability("blaze", 1)});
}

// `order` ranks the games by age and `versions` holds the single titles that make up the shown
// name, as "Rojo / Azul" for red and blue.
VersionGroup group(const std::string& name, int order, const std::string& generation,
                   const std::vector<std::string>& versions) {
    VersionGroup made{.name = name,
                      .url = BASE + "version-group/" + name + "/",
                      .order = order,
                      .generation = generation,
                      .versions = {}};
    for (const std::string& version : versions) {
        // Each version gets its own address, the key under which `NameBook` can supply a name that
        // the table does not have.
        made.versions.push_back({version, BASE + "version/" + version + "/"});
    }
    return made;
}

// The list is not in order of age: "scarlet-violet" (25) stands before "x-y" (15) and
// "black-white" (11) comes last. A newest-first result therefore has to come from `order`, not
// from the position here.
std::shared_ptr<const std::vector<VersionGroup>> games() {
    return std::make_shared<const std::vector<VersionGroup>>(std::vector<VersionGroup>{
        group("red-blue", 3, "generation-i", {"red", "blue"}),
        group("gold-silver", 5, "generation-ii", {"gold", "silver"}),
        group("ruby-sapphire", 7, "generation-iii", {"ruby", "sapphire"}),
        group("scarlet-violet", 25, "generation-ix", {"scarlet", "violet"}),
        group("x-y", 15, "generation-vi", {"x", "y"}),
        group("black-white", 11, "generation-v", {"black", "white"})});
}

// The names after the identifier are those for Spain, for Latin America and in English, in that
// order. Some rows differ between the first two, as "Elec. Estática" and "Estática", so the tests
// can tell which variant was used. Version "y" and the moves "volt-tackle" and "zap-cannon" have
// no row, and tests rely on that to reach the other sources of a name.
const NamesTable& table() {
    static const NamesTable names(std::vector<TableName>{
        {NameKind::species, 6, "charizard", "Charizard", "Charizard", "Charizard"},
        {NameKind::species, 25, "pikachu", "Pikachu", "Pikachu", "Pikachu"},
        {NameKind::species, 94, "gengar", "Gengar", "Gengar", "Gengar"},
        {NameKind::species, 151, "mew", "Mew", "Mew", "Mew"},
        {NameKind::species, 122, "mr-mime", "Mr. Mime", "Mr. Mime", "Mr. Mime"},
        {NameKind::ability, 26, "levitate", "Levitación", "Levitación", "Levitate"},
        {NameKind::ability, 130, "cursed-body", "Cuerpo Maldito", "Cuerpo Maldito", "Cursed Body"},
        {NameKind::ability, 9, "static", "Elec. Estática", "Estática", "Static"},
        {NameKind::ability, 31, "lightning-rod", "Pararrayos", "Pararrayos", "Lightning Rod"},
        {NameKind::move, 85, "thunderbolt", "Rayo", "Rayo", "Thunderbolt"},
        {NameKind::move, 97, "agility", "Agilidad", "Agilidad", "Agility"},
        {NameKind::move, 98, "quick-attack", "Ataque Rápido", "Ataque Rápido", "Quick Attack"},
        {NameKind::move, 51, "acid", "Ácido", "Ácido", "Acid"},
        {NameKind::move, 486, "electro-ball", "Bola Voltio", "Electrobola", "Electro Ball"},
        {NameKind::move, 57, "surf", "Surf", "Surf", "Surf"},
        {NameKind::version, 1, "red", "Rojo", "Rojo", "Red"},
        {NameKind::version, 2, "blue", "Azul", "Azul", "Blue"},
        {NameKind::version, 4, "gold", "Oro", "Oro", "Gold"},
        {NameKind::version, 5, "silver", "Plata", "Plata", "Silver"},
        {NameKind::version, 7, "ruby", "Rubí", "Rubí", "Ruby"},
        {NameKind::version, 8, "sapphire", "Zafiro", "Zafiro", "Sapphire"},
        {NameKind::version, 23, "x", "X", "X", "X"},
        {NameKind::version, 40, "scarlet", "Escarlata", "Escarlata", "Scarlet"},
        {NameKind::version, 41, "violet", "Púrpura", "Púrpura", "Violet"}});
    return names;
}

// The sources of a team of `members` (identifiers), each with its record (null: awaited
// or failed) and failure.
struct Entry {
    // `record` and `failure` together decide the member's state: a record means it can be shown or
    // absent, no record with a failure text means failed, and neither means still loading.
    std::string pokemon;
    std::shared_ptr<const PokemonInfo> record;
    QString failure;
    std::string ability;
    std::vector<std::string> moves;
};

// Members, records and failures are parallel lists: position i in each belongs to the same member,
// so the three are filled in one pass. `moves` stays empty, so a test about move answers has to
// set it afterwards.
TeamSources sources_of(const std::vector<Entry>& entries) {
    TeamSources sources;
    for (const Entry& entry : entries) {
        sources.team.members.push_back({entry.pokemon, entry.ability, entry.moves});
        sources.records.push_back(entry.record);
        sources.failures.push_back(entry.failure);
    }
    sources.games = games();
    // The sources keep just a pointer. `table()` returns a static object, so the pointer stays
    // good after this function returns.
    sources.table = &table();
    return sources;
}

// Finds the row by its type's identifier, so the tests do not depend on the order of the rows. The
// reference points into `page.defence`, so `page` has to outlive it and stay unchanged.
const DefenceRowModel& row_of(const TeamPageModel& page, const std::string& type) {
    const auto found = std::find_if(page.defence.begin(), page.defence.end(),
                                    [&](const DefenceRowModel& row) { return row.type == type; });
    EXPECT_NE(found, page.defence.end()) << type;
    return *found;
}

// Reduces the chips to the set of covered types, which lets a test compare the whole coverage at
// once, types that must not be there included.
std::set<std::string> covered_types(const TeamPageModel& page) {
    std::set<std::string> covered;
    for (const CoverageChipModel& chip : page.coverage) {
        if (chip.covered) {
            covered.insert(chip.type);
        }
    }
    return covered;
}

TEST(TeamPageTest, TheBoxListsTheMembersGamesNewestFirstNamedByTheirVersions) {
    // Gengar brings Red / Blue and X / Y, Pikachu Scarlet / Violet and Red / Blue. Together that
    // is three games, with the shared Red / Blue expected once.
    TeamSources sources =
        sources_of({{"gengar", gengar({"red-blue", "x-y"})},
                    {"pikachu", pikachu({{"thunder-shock", {"scarlet-violet", "red-blue"}}})}});
    // A version the table lacks is named from the names the service gave.
    const NameBook asked = {{BASE + "version/y/", SpanishText("Y")}};
    // Just the address of the book is stored, so `asked` must live until the last `team_page` call
    // that uses these sources.
    sources.version_names = &asked;
    const TeamPageModel page = team_page(sources, SpanishVariant::spain, "");
    // By `order` the three games are 25, 15 and 3, hence this sequence. In "X / Y" the first half
    // comes from the table and the second from `asked`.
    EXPECT_EQ(team_games(sources), (std::vector<std::string>{"scarlet-violet", "x-y", "red-blue"}));
    EXPECT_EQ(page.games.games, (std::vector<GameOption>{{"scarlet-violet", "Escarlata / Púrpura"},
                                                         {"x-y", "X / Y"},
                                                         {"red-blue", "Rojo / Azul"}}));
    // A stored game none of them is in shows in its place.
    EXPECT_EQ(team_page(sources, SpanishVariant::spain, "gold-silver").games.games,
              (std::vector<GameOption>{{"scarlet-violet", "Escarlata / Púrpura"},
                                       {"x-y", "X / Y"},
                                       {"gold-silver", "Oro / Plata"},
                                       {"red-blue", "Rojo / Azul"}}));
}

// One stored choice and what the page makes of it. `shown` is the identifier of the game in use,
// empty when the games are not known.
struct GameCase {
    const char* name;
    std::string stored;
    bool games_known;
    std::string shown;
    int generation;
    // Rows of the defence grid (the chart's types; none without a counted member), and
    // members absent.
    std::size_t rows;
    int absent;
};

class TeamGameTest : public ::testing::TestWithParam<GameCase> {};

// Gengar is in every game but Gold / Silver, Pikachu in Red / Blue, Ruby / Sapphire and
// Scarlet / Violet.
TEST_P(TeamGameTest, TheGameShownIsTheStoredOneWhenKnownElseTheNewestOfTheTeams) {
    const GameCase& c = GetParam();
    // Neither member learns anything in Gold / Silver, and Pikachu nothing in X / Y, which gives
    // cases with two, one and no absent members.
    TeamSources sources = sources_of(
        {{"gengar", gengar({"red-blue", "ruby-sapphire", "x-y", "scarlet-violet"})},
         {"pikachu",
          pikachu({{"thunder-shock", {"red-blue", "ruby-sapphire", "scarlet-violet"}}})}});
    // A null pointer stands for the list of games not being at hand, as opposed to a list without
    // the stored game.
    if (!c.games_known) {
        sources.games = nullptr;
    }
    const TeamPageModel page = team_page(sources, SpanishVariant::spain, c.stored);
    // The box and the game used for the calculations must agree; if they differed, the page would
    // name one game and count by another.
    EXPECT_EQ(page.games.shown, c.shown);
    EXPECT_EQ(page.game.version_group, c.shown);
    EXPECT_EQ(page.game.generation, c.generation);
    EXPECT_EQ(page.defence.size(), c.rows);
    // Absence is read from the members' state, so this also shows that nobody is marked absent
    // when the games are unknown.
    EXPECT_EQ(std::count_if(page.members.begin(), page.members.end(),
                            [](const TeamMemberModel& member) {
                                return member.state == TeamMemberModel::State::absent;
                            }),
              c.absent);
    // Zero rows means nobody is counted. Coverage, its summary line and the weak spots must then
    // be empty too, rather than claim that every type is uncovered.
    if (c.rows == 0) {
        EXPECT_TRUE(page.coverage.empty());
        EXPECT_TRUE(page.uncovered.isEmpty());
        EXPECT_TRUE(page.weak_spots.empty());
    }
}

// The row counts follow the type chart of the game's generation: 15 types in generation I, 17 from
// generation II with Dark and Steel, and 18 from generation VI with Fairy. Gold / Silver would
// have 17, but with both members absent it has no rows. "sun-moon" is not in `games()`, so the
// newest game of the team is shown in its place.
INSTANTIATE_TEST_SUITE_P(
    Stored, TeamGameTest,
    ::testing::Values(GameCase{"Nothing", "", true, "scarlet-violet", 9, 18, 0},
                      GameCase{"AMembersGame", "ruby-sapphire", true, "ruby-sapphire", 3, 17, 0},
                      GameCase{"OneMemberAbsent", "x-y", true, "x-y", 6, 18, 1},
                      GameCase{"GenerationI", "red-blue", true, "red-blue", 1, 15, 0},
                      // A game the service knows but no member is in: shown still, nobody counted.
                      GameCase{"NoMembersGame", "gold-silver", true, "gold-silver", 2, 0, 2},
                      GameCase{"UnknownGame", "sun-moon", true, "scarlet-violet", 9, 18, 0},
                      // Without the games: today's chart, nobody absent.
                      GameCase{"GamesUnknown", "ruby-sapphire", false, "", NEWEST_GENERATION, 18,
                               0}),
    [](const ::testing::TestParamInfo<GameCase>& case_info) { return case_info.param.name; });

TEST(TeamPageTest, MembersAbsentFailedOrLoadingAreLeftOutWithTheirNotes) {
    // Six entries, one for each way a member can end up. Mew learns Pound in Red / Blue and X / Y
    // but nothing in Ruby / Sapphire, so it is absent there. "gengar" and "gengarr" have failure
    // texts, and "pikachu" has neither record nor failure.
    const TeamPageModel page = team_page(
        sources_of({{"charizard", charizard()},
                    {"mew", record("Mew", 151, {"psychic"}, {{"pound", {"red-blue", "x-y"}}})},
                    {"gengar", nullptr, "Info no disponible."},
                    {"gengarr", nullptr, "No encontrado."},
                    {"pikachu", nullptr},
                    // A record that learns nothing anywhere is in every game.
                    {"porygon", record("Porygon", 137, {"normal"}, {})}}),
        SpanishVariant::spain, "ruby-sapphire");
    // An assertion that stops the test, since the loop below indexes the members by the positions
    // of `expected`.
    ASSERT_EQ(page.members.size(), 6u);
    using State = TeamMemberModel::State;
    // State, name and note in the order of the entries. A failed member is named from the table
    // when its identifier is there ("Gengar") and by the identifier otherwise ("gengarr"); the
    // loading one keeps its identifier.
    const std::vector<std::tuple<State, QString, QString>> expected = {
        {State::shown, "Charizard", ""},
        {State::absent, "Mew", "No aparece en Rubí / Zafiro."},
        {State::failed, "Gengar", "Info no disponible."},
        {State::failed, "gengarr", "No encontrado."},
        {State::loading, "pikachu", ""},
        {State::shown, "Porygon", ""}};
    for (std::size_t at = 0; at < expected.size(); ++at) {
        // Adds the member's identifier to a failure message, which would otherwise not say which
        // turn of the loop went wrong.
        SCOPED_TRACE(page.members[at].pokemon);
        EXPECT_EQ(page.members[at].state, std::get<0>(expected[at]));
        EXPECT_EQ(page.members[at].name, std::get<1>(expected[at]));
        EXPECT_EQ(page.members[at].note, std::get<2>(expected[at]));
    }
    // Absent and failed members each get a line, in team order, but the loading one gets none. The
    // wording depends on the failure: an identifier that was not found is reported as such,
    // without the "no cuenta" ending.
    EXPECT_EQ(page.notes, (std::vector<QString>{"Mew no aparece en Rubí / Zafiro: no cuenta.",
                                                "Info no disponible de Gengar: no cuenta.",
                                                "No encontrado: gengarr."}));
    // Fullness goes by the six entries of the team, not by the two that are counted, so members
    // that failed or are absent still take up a place.
    EXPECT_TRUE(page.full);
    // Fighting hits Porygon hard and Charizard not; the others count for nothing.
    const DefenceRowModel& fighting = row_of(page, "fighting");
    // Charizard takes 1 from Fire times 0.5 from Flying, so x0.5; Porygon's Normal gives x2.
    // Members left out keep an empty cell, so the columns stay lined up with the members.
    EXPECT_EQ(fighting.cells, (std::vector<QString>{"x0.5", "", "", "", "", "x2"}));
    EXPECT_EQ(
        fighting.accessible_cells,
        (std::vector<QString>{"Charizard recibe x0.5 de Lucha", "Mew no cuenta en este juego",
                              "Gengar no cuenta en este juego", "gengarr no cuenta en este juego",
                              "Cargando pikachu", "Porygon recibe x2 de Lucha"}));
    // Weak means a multiplier above 1 and resisting one below 1: Porygon is the one, Charizard the
    // other. The four members left out are in neither count.
    EXPECT_EQ(fighting.weak, 1);
    EXPECT_EQ(fighting.resisting, 1);
    // Gengar's multiplier has no value at all. A zero would be wrong here, since it would read as
    // the immunity that a Ghost type has to Fighting.
    EXPECT_FALSE(fighting.multipliers[2].has_value());
    // Psychic is hit hard by nobody counted: Mew is not.
    const auto psychic = std::find_if(page.coverage.begin(), page.coverage.end(),
                                      [](const auto& chip) { return chip.type == "psychic"; });
    // Stops the test before `psychic` is dereferenced when there is no such chip.
    ASSERT_NE(psychic, page.coverage.end());
    // Ghost moves hit Psychic hard, but Gengar has no record and so brings no types. The two
    // counted members offer Fire, Flying and Normal, none of which does.
    EXPECT_EQ(psychic->accessible_name, "Psíquico: sin cobertura");
}

// `gengar` picks the member, Pikachu when false. `counted` is a position in `abilities`, with -1
// when the game offers none.
struct AbilityCase {
    const char* name;
    bool gengar;
    std::string game;
    std::string stored;
    std::vector<NamedChoice> abilities;
    int counted;
};

class TeamAbilityTest : public ::testing::TestWithParam<AbilityCase> {};

TEST_P(TeamAbilityTest, TheAbilitiesAreTheGamesAndTheChosenOneCountsWhenTheGameHasIt) {
    const AbilityCase& c = GetParam();
    // The stored ability is passed on as it is, even where the game does not have it. Choosing
    // what counts instead is the page's work, which the cases check.
    const TeamPageModel page = team_page(
        sources_of(
            {{c.gengar ? "gengar" : "pikachu", c.gengar ? gengar() : pikachu(), "", c.stored}}),
        SpanishVariant::latin_america, c.game);
    ASSERT_EQ(page.members.size(), 1u);
    EXPECT_EQ(page.members[0].abilities, c.abilities);
    // The position, not the name, is compared, so it has to point into the list checked just
    // before: 1 for Lightning Rod after Static.
    EXPECT_EQ(page.members[0].ability, c.counted);
}

// Abilities came with generation III, so the first two cases have an empty list and -1, a stored
// "levitate" notwithstanding. With nothing stored, or with an ability the game lacks, position 0
// counts. "Estática" is the Latin American name; the one for Spain would be "Elec. Estática".
INSTANTIATE_TEST_SUITE_P(
    Games, TeamAbilityTest,
    ::testing::Values(
        AbilityCase{"GenerationI", true, "red-blue", "", {}, -1},
        AbilityCase{"GenerationII", true, "gold-silver", "levitate", {}, -1},
        AbilityCase{"GenerationIII", true, "ruby-sapphire", "", {{"levitate", "Levitación"}}, 0},
        // Chosen in a newer game: Ruby / Sapphire counts its own first.
        AbilityCase{"ChosenOneAbsent",
                    true,
                    "ruby-sapphire",
                    "cursed-body",
                    {{"levitate", "Levitación"}},
                    0},
        AbilityCase{
            "Today", true, "scarlet-violet", "cursed-body", {{"cursed-body", "Cuerpo Maldito"}}, 0},
        AbilityCase{"HiddenChosen",
                    false,
                    "scarlet-violet",
                    "lightning-rod",
                    {{"static", "Estática"}, {"lightning-rod", "Pararrayos"}},
                    1},
        AbilityCase{"NoneChosen",
                    false,
                    "scarlet-violet",
                    "",
                    {{"static", "Estática"}, {"lightning-rod", "Pararrayos"}},
                    0}),
    [](const ::testing::TestParamInfo<AbilityCase>& case_info) { return case_info.param.name; });

struct CellCase {
    const char* name;
    // A pointer to a function that makes the record. `charizard` takes no parameters and fits as
    // it stands; `gengar` and `pikachu` have a default argument, which a function pointer does not
    // carry, so the cases wrap them in lambdas without captures.
    std::shared_ptr<const PokemonInfo> (*member)();
    std::string game;
    std::string attacking;
    SpanishVariant variant;
    QString cell;
    QString accessible;
};

class TeamCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(TeamCellTest, ACellWritesTheMultiplierWithItsAbilityCounted) {
    const CellCase& c = GetParam();
    const std::shared_ptr<const PokemonInfo> member = c.member();
    // The identifier "member" is in no table. The spoken text still says "Gengar" or "Geodude", so
    // the name must come by way of the record.
    const TeamPageModel page = team_page(sources_of({{"member", member}}), c.variant, c.game);
    const DefenceRowModel& row = row_of(page, c.attacking);
    // One member means one cell in each row; the test stops here if not, before reading position
    // 0.
    ASSERT_EQ(row.cells.size(), 1u);
    EXPECT_EQ(row.cells[0], c.cell);
    EXPECT_EQ(row.accessible_cells[0], c.accessible);
}

// A cell is the product over the member's types, then changed by the ability. Ground on Gengar is
// 2 for Poison times 1 for Ghost, so x2, and Levitate turns that into x0 in Ruby / Sapphire. Water
// on Geodude is 2 times 2, Grass on Charizard 0.5 times 0.5. The last case uses Latin America,
// where Fighting is "Pelea" and not "Lucha".
INSTANTIATE_TEST_SUITE_P(
    Cells, TeamCellTest,
    ::testing::Values(
        // Levitate until generation VI.
        CellCase{"Levitate", [] { return gengar(); }, "ruby-sapphire", "ground",
                 SpanishVariant::spain, "x0", "Gengar recibe x0 de Tierra"},
        CellCase{"CursedBody", [] { return gengar(); }, "scarlet-violet", "ground",
                 SpanishVariant::spain, "x2", "Gengar recibe x2 de Tierra"},
        CellCase{"Quadruple",
                 [] {
                     return record("Geodude", 74, {"rock", "ground"}, {{"tackle", EVERY_GAME}});
                 },
                 "scarlet-violet", "water", SpanishVariant::spain, "x4",
                 "Geodude recibe x4 de Agua"},
        CellCase{"Quarter", charizard, "scarlet-violet", "grass", SpanishVariant::spain, "x0.25",
                 "Charizard recibe x0.25 de Planta"},
        CellCase{"Half", charizard, "scarlet-violet", "fire", SpanishVariant::spain, "x0.5",
                 "Charizard recibe x0.5 de Fuego"},
        CellCase{"Neutral", [] { return pikachu(); }, "scarlet-violet", "fighting",
                 SpanishVariant::latin_america, "x1", "Pikachu recibe x1 de Pelea"}),
    [](const ::testing::TestParamInfo<CellCase>& case_info) { return case_info.param.name; });

TEST(TeamPageTest, ATypeThreeOrMoreAreWeakToAndNoneResistsIsAWeakSpot) {
    // Ground hits all four for double: the Electric of Pikachu and Jolteon, Arcanine's Fire, and
    // Geodude's Rock, while its own Ground takes x1. Water hits just Arcanine (x2) and Geodude
    // (x4), which stays below three.
    const TeamPageModel page = team_page(
        sources_of(
            {{"pikachu", pikachu()},
             {"arcanine", record("Arcanine", 59, {"fire"}, {{"bite", EVERY_GAME}})},
             {"geodude", record("Geodude", 74, {"rock", "ground"}, {{"tackle", EVERY_GAME}})},
             {"jolteon", record("Jolteon", 135, {"electric"}, {{"tackle", EVERY_GAME}})}}),
        SpanishVariant::spain, "scarlet-violet");
    // The whole list is compared, so a second weak spot appearing for another type would fail the
    // test as well.
    EXPECT_EQ(page.weak_spots,
              (std::vector<QString>{"Punto débil: Tierra (4 débiles, ninguno resiste)."}));
    const DefenceRowModel& ground = row_of(page, "ground");
    EXPECT_TRUE(ground.weak_spot);
    EXPECT_EQ(ground.weak, 4);
    EXPECT_EQ(ground.resisting, 0);
    // Two weak to Water are no weak spot.
    EXPECT_FALSE(row_of(page, "water").weak_spot);
}

// Makes a move's answer with just the two fields that coverage depends on. The class can also be
// "status", as for Thunder Wave, which gives an answer that must not count as cover.
MoveDetails damaging(const std::string& type, const std::string& damage_class = "special") {
    MoveDetails details;
    details.type = type;
    details.damage_class = damage_class;
    return details;
}

// `covered` is the full set of types expected, so a type too many fails a case just as a missing
// one does.
struct CoverageCase {
    const char* name;
    std::vector<std::string> moves;
    std::string game;
    std::set<std::string> covered;
};

class TeamCoverageTest : public ::testing::TestWithParam<CoverageCase> {};

// Pikachu with its moves' answers at hand, except Iron Tail's; Surf it learns only in
// Gold / Silver; Bite was of type Normal before Gold / Silver.
TEST_P(TeamCoverageTest, TheChosenDamagingMovesOfTheGameCoverElseTheMembersTypes) {
    const CoverageCase& c = GetParam();
    // The moves Pikachu can learn are wider than those it has chosen: `c.moves` is the choice, and
    // it alone differs between the cases together with the game.
    TeamSources sources = sources_of({{"pikachu",
                                       pikachu({{"thunderbolt", EVERY_GAME},
                                                {"grass-knot", EVERY_GAME, "machine"},
                                                {"thunder-wave", EVERY_GAME},
                                                {"surf", {"gold-silver"}},
                                                {"iron-tail", EVERY_GAME},
                                                {"bite", EVERY_GAME}}),
                                       "", "", c.moves}});
    MoveDetails bite = damaging("dark", "physical");
    // A past value names the game in which it stopped holding. Red / Blue comes before Gold /
    // Silver and gets Normal; Gold / Silver and later games get Dark.
    bite.past_values = {{.version_group = "gold-silver", .type = "normal"}};
    // Keyed by the same addresses as in the learnset. Leaving out "iron-tail" is what makes the
    // "AnswerNotHad" case: the move is chosen and learned, but its type is not known yet.
    sources.moves = {{move_url("thunderbolt"), damaging("electric")},
                     {move_url("grass-knot"), damaging("grass")},
                     {move_url("thunder-wave"), damaging("electric", "status")},
                     {move_url("surf"), damaging("water")},
                     {move_url("bite"), bite}};
    const TeamPageModel page = team_page(sources, SpanishVariant::spain, c.game);
    EXPECT_EQ(covered_types(page), c.covered);
}

// What Electric hits for double. It is the result whenever no chosen move counts and Pikachu's own
// type is used instead.
const std::set<std::string> ELECTRIC_COVERS = {"water", "flying"};

// When at least one chosen move counts, the member's types no longer do: Grass Knot gives Water,
// Ground and Rock, without Electric's Flying. Bite in Red / Blue is the telling case. As a Normal
// move it hits nothing for double, and the result is empty, not a return to Electric, because the
// move itself did count.
INSTANTIATE_TEST_SUITE_P(
    Moves, TeamCoverageTest,
    ::testing::Values(
        CoverageCase{"NoneChosen", {}, "scarlet-violet", ELECTRIC_COVERS},
        CoverageCase{"AMove", {"grass-knot"}, "scarlet-violet", {"water", "ground", "rock"}},
        CoverageCase{"StatusOnly", {"thunder-wave"}, "scarlet-violet", ELECTRIC_COVERS},
        CoverageCase{"StatusLeftOut",
                     {"thunder-wave", "grass-knot"},
                     "scarlet-violet",
                     {"water", "ground", "rock"}},
        CoverageCase{"NotLearnedInTheGame", {"surf"}, "scarlet-violet", ELECTRIC_COVERS},
        CoverageCase{"AnswerNotHad", {"iron-tail"}, "scarlet-violet", ELECTRIC_COVERS},
        CoverageCase{"TypeOfToday", {"bite"}, "scarlet-violet", {"psychic", "ghost"}},
        CoverageCase{"TypeOfTheGame", {"bite"}, "red-blue", {}}),
    [](const ::testing::TestParamInfo<CoverageCase>& case_info) { return case_info.param.name; });

TEST(TeamPageTest, CoverageChipsSayWhoCoversAndTheUncoveredTypesAreListed) {
    const TeamPageModel page = team_page(
        sources_of({{"charizard", charizard()},
                    {"arcanine", record("Arcanine", 59, {"fire"}, {{"bite", EVERY_GAME}})},
                    {"pikachu", pikachu()}}),
        SpanishVariant::spain, "scarlet-violet");
    // One chip for each type of the chart in Scarlet / Violet, whether covered or not.
    ASSERT_EQ(page.coverage.size(), 18u);
    std::map<std::string, QString> accessible;
    for (const CoverageChipModel& chip : page.coverage) {
        // Looked up by type below. A type without a chip would give an empty text there, and the
        // comparison would fail.
        accessible[chip.type] = chip.accessible_name;
    }
    // Two members with Fire cover Steel, so the verb is plural; Pikachu alone covers Water, so it
    // is singular.
    EXPECT_EQ(accessible["steel"], "Acero: lo cubren Charizard y Arcanine");
    EXPECT_EQ(accessible["water"], "Agua: lo cubre Pikachu");
    EXPECT_EQ(accessible["fairy"], "Hada: sin cobertura");
    // Fire, Flying and Electric together cover Grass, Ice, Bug, Steel, Fighting, Water and Flying.
    // The other 11 of the 18 types are listed, in the order of the chart.
    EXPECT_EQ(page.uncovered,
              "Sin cobertura contra: Normal, Fuego, Eléctrico, Veneno, Tierra, Psíquico, Roca, "
              "Fantasma, Dragón, Siniestro, Hada.");
}

TEST(TeamPageTest, AMembersColumnNamesWhatItHasInTheGame) {
    // The moves are learned by level, egg, machine and tutor, and all four methods must reach the
    // options. Surf is the exception, being learned in Gold / Silver alone.
    PokemonInfo info = *pikachu({{"thunderbolt", {"scarlet-violet"}},
                                 {"volt-tackle", {"scarlet-violet"}, "egg"},
                                 {"electro-ball", {"scarlet-violet"}},
                                 {"surf", {"gold-silver"}},
                                 {"agility", {"scarlet-violet"}, "machine"},
                                 {"zap-cannon", {"scarlet-violet"}, "machine"},
                                 {"quick-attack", {"scarlet-violet"}},
                                 {"acid", {"scarlet-violet"}, "tutor"}});
    // Points Pikachu's record at species 122, while its own name stays "Pikachu". The name
    // expected below is therefore the table's, not the record's.
    info.species_url = BASE + "pokemon-species/122/";
    info.sprite_url = "sprite.png";
    info.artwork_urls = {"artwork.png", "home.png"};
    // `make_shared` copies `info`, so the species and picture fields have to be set before this
    // line to reach the page.
    TeamSources sources = sources_of(
        {{"mr-mime", std::make_shared<const PokemonInfo>(info), "", "", {"surf", "thunderbolt"}}});
    // A move the table lacks, named by its answer.
    MoveDetails zap_cannon = damaging("electric");
    // Gives the move a name from its own answer, the source used when the table has no row for it.
    // "volt-tackle" has neither, which leaves its identifier.
    zap_cannon.local_name = SpanishText("Electrocañón");
    sources.moves = {{move_url("zap-cannon"), zap_cannon}};
    const TeamPageModel page = team_page(sources, SpanishVariant::spain, "scarlet-violet");
    ASSERT_EQ(page.members.size(), 1u);
    const TeamMemberModel& member = page.members[0];
    EXPECT_EQ(member.name, "Mr. Mime");
    EXPECT_EQ(member.types, (std::vector<std::string>{"electric"}));
    // The names are pulled out so that one comparison checks the content and the order of the
    // options.
    std::vector<QString> options;
    for (const NamedChoice& option : member.move_options) {
        options.push_back(option.name);
    }
    // As Spanish sorts them: accents and case aside. A move without a name anywhere by its
    // identifier.
    EXPECT_EQ(options, (std::vector<QString>{"Ácido", "Agilidad", "Ataque Rápido", "Bola Voltio",
                                             "Electrocañón", "Rayo", "Volt tackle"}));
    // The identifier travels with the shown name, since the identifier is what a team stores for a
    // chosen move.
    EXPECT_EQ(member.move_options.front().identifier, "acid");
    // A chosen move it does not learn in the game stays chosen, named.
    EXPECT_EQ(member.moves, (std::vector<NamedChoice>{{"surf", "Surf"}, {"thunderbolt", "Rayo"}}));
    // The sprite comes first and the artwork follows in its own order, so the order of this list
    // is part of what is checked.
    EXPECT_EQ(member.picture_urls,
              (std::vector<std::string>{"sprite.png", "artwork.png", "home.png"}));
}

}  // namespace
}  // namespace velmoria::team_page_tests
