// The team's operations (six at most, each Pokémon once, forms apart, plain identifiers,
// the order changed one step at a time, four moves each once) and the form in which it is
// remembered: read back whole, with damaged entries dropped and counted, also through a
// real settings file, a damaged one included.
#include "page/team.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::team_cases {
namespace {

using Names = std::vector<std::string>;

// Reduces a team to its identifiers in team order, so the tests that use it check who is in and
// where, but not abilities or moves.
Names pokemon_of(const Team& team) {
    Names names;
    for (const TeamMember& member : team.members) {
        names.push_back(member.pokemon);
    }
    return names;
}

// Fills the list directly, without `add_member` and its checks. Expected teams thus do not depend
// on the operation under test, and the caller must pass identifiers that are valid.
Team team_of(const Names& pokemon) {
    Team team;
    for (const std::string& name : pokemon) {
        team.members.push_back({name, {}, {}});
    }
    return team;
}

// The order counts: `eight_entries` starts with the same six, and both tests compare the result
// with this list position by position.
const Names SIX{"pikachu", "geodude", "gengar", "charizard", "shedinja", "mew"};

// --- Operations ----------------------------------------------------------------------

TEST(Team, HoldsSixAtMostEachOnce) {
    Team team;
    for (const std::string& pokemon : SIX) {
        // Checked before each addition, so the team must still report room with five members and
        // be full just after the sixth.
        EXPECT_FALSE(team_full(team));
        EXPECT_TRUE(add_member(team, pokemon)) << pokemon;
    }
    EXPECT_TRUE(team_full(team));
    // "rotom" is a plain identifier and not in the team, so fullness is the one reason left to
    // refuse it.
    EXPECT_FALSE(add_member(team, "rotom"));
    EXPECT_EQ(pokemon_of(team), SIX);

    // A team with room to spare, so the second "pikachu" can be refused for being a repeat and
    // nothing else.
    Team pair;
    ASSERT_TRUE(add_member(pair, "pikachu"));
    EXPECT_FALSE(add_member(pair, "pikachu"));
    EXPECT_EQ(pokemon_of(pair), Names{"pikachu"});
}

TEST(Team, HoldsAFormApartFromItsSpecies) {
    Team team;
    ASSERT_TRUE(add_member(team, "rotom-wash"));
    // Membership compares whole identifiers: "rotom" is the beginning of "rotom-wash" but is not
    // held because of it.
    EXPECT_TRUE(team_holds(team, "rotom-wash"));
    EXPECT_FALSE(team_holds(team, "rotom"));
    EXPECT_FALSE(team_holds(team, "rotom-heat"));
    EXPECT_TRUE(add_member(team, "rotom"));
    EXPECT_FALSE(add_member(team, "rotom-wash"));
    EXPECT_EQ(pokemon_of(team), (Names{"rotom-wash", "rotom"}));
}

TEST(Team, TakesPlainIdentifiersOnly) {
    for (const std::string& bad :
         {std::string(), std::string("Pikachu"), std::string("mr mime"), std::string("../pikachu"),
          std::string("pikachú"), std::string("pika\nchu"), std::string(61, 'a')}) {
        Team team = team_of({"pikachu"});
        EXPECT_FALSE(add_member(team, bad)) << bad;
        // An empty ability is allowed, as it clears the choice, so the empty case is swapped for
        // "Static", which fails for its capital letter.
        EXPECT_FALSE(choose_ability(team, 0, bad.empty() ? "Static" : bad)) << bad;
        // A refusal must leave the whole team as it was, ability included, not just the number of
        // members.
        EXPECT_EQ(team, team_of({"pikachu"})) << bad;
    }
    Team team = team_of({"pikachu"});
    // Sixty characters are the longest identifier taken; the list above has one of 61 that is
    // refused.
    EXPECT_TRUE(add_member(team, std::string(60, 'a')));
    EXPECT_TRUE(choose_ability(team, 0, "static"));
    EXPECT_EQ(team.members[0].ability, "static");
    // Empty clears the choice.
    EXPECT_TRUE(choose_ability(team, 0, ""));
    EXPECT_EQ(team.members[0].ability, "");
    // The team has two members by now, at positions 0 and 1, so position 2 is the first that does
    // not exist.
    EXPECT_FALSE(choose_ability(team, 2, "static"));
}

// `order` is the whole team afterwards, which equals the starting order whenever `moved` is false.
struct MoveCase {
    std::size_t index;
    int step;
    bool moved;
    Names order;
};

// GoogleTest finds this by its name and the argument's namespace and uses it to describe a failing
// case in words instead of raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << "member " << c.index << " by " << c.step;
}

class TeamMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TeamMove, SwapsWithItsNeighbourOrChangesNothingAtTheEnds) {
    Team team = team_of({"pikachu", "gengar", "mew"});
    EXPECT_EQ(move_member(team, GetParam().index, GetParam().step), GetParam().moved);
    EXPECT_EQ(pokemon_of(team), GetParam().order);
}

// From pikachu, gengar, mew, moving member 1 by 1 swaps gengar with mew. Nothing changes at either
// end, for position 3, which is past the last member, or for steps of 2 and 0, since one place up
// or down is all that is taken.
INSTANTIATE_TEST_SUITE_P(Steps, TeamMove,
                         ::testing::Values(MoveCase{0, -1, false, {"pikachu", "gengar", "mew"}},
                                           MoveCase{0, 1, true, {"gengar", "pikachu", "mew"}},
                                           MoveCase{1, -1, true, {"gengar", "pikachu", "mew"}},
                                           MoveCase{1, 1, true, {"pikachu", "mew", "gengar"}},
                                           MoveCase{2, -1, true, {"pikachu", "mew", "gengar"}},
                                           MoveCase{2, 1, false, {"pikachu", "gengar", "mew"}},
                                           MoveCase{3, -1, false, {"pikachu", "gengar", "mew"}},
                                           MoveCase{0, 2, false, {"pikachu", "gengar", "mew"}},
                                           MoveCase{1, 0, false, {"pikachu", "gengar", "mew"}}));

TEST(Team, RemovesByPosition) {
    Team team = team_of({"pikachu", "gengar", "mew"});
    // With three members the last position is 2, so 3 must be refused and nothing removed.
    EXPECT_FALSE(remove_member(team, 3));
    EXPECT_TRUE(remove_member(team, 1));
    EXPECT_EQ(pokemon_of(team), (Names{"pikachu", "mew"}));
    // Once removed, a Pokémon no longer counts as held and can be added again.
    EXPECT_TRUE(add_member(team, "gengar"));
}

TEST(Team, KeepsFourMovesEachOnce) {
    Team team = team_of({"pikachu"});
    // Read from left to right: Thunderbolt is kept and its repeat dropped, "Quick Attack" and the
    // empty name are not identifiers, then Iron Tail, Quick Attack and Thunder Wave fill the four
    // places. Surf comes fifth and is left out. The call still succeeds, as unusable names are
    // skipped rather than refused.
    EXPECT_TRUE(choose_moves(team, 0,
                             {"thunderbolt", "thunderbolt", "Quick Attack", "iron-tail", "",
                              "quick-attack", "thunder-wave", "surf"}));
    EXPECT_EQ(team.members[0].moves,
              (Names{"thunderbolt", "iron-tail", "quick-attack", "thunder-wave"}));
    // An empty list is a valid choice that clears the moves, unlike a position without a member,
    // which fails below.
    EXPECT_TRUE(choose_moves(team, 0, {}));
    EXPECT_TRUE(team.members[0].moves.empty());
    EXPECT_FALSE(choose_moves(team, 1, {"surf"}));
}

// --- The remembered form -------------------------------------------------------------

Team full_team() {
    return Team{{
        {"pikachu", "static", {"thunderbolt", "quick-attack", "iron-tail", "thunder-wave"}},
        {"geodude", "", {}},
        {"gengar", "levitate", {"shadow-ball"}},
        {"charizard-mega-x", "tough-claws", {"flare-blitz", "dragon-claw"}},
        {"shedinja", "wonder-guard", {}},
        {"mew", "", {"psychic", "transform"}},
    }};
}

TEST(StoredTeam, ReadsBackTheTeamItWasMadeFrom) {
    // An empty team, a single member with nothing chosen and a full one each go through storage
    // and back, and the count of dropped entries must stay 0.
    for (const Team& team : {Team{}, team_of({"rotom-wash"}), full_team()}) {
        EXPECT_EQ(team_from_stored(stored_team(team)), (StoredTeam{team, 0}));
    }
    // Nothing remembered is no damage.
    EXPECT_EQ(team_from_stored(QVariant()), StoredTeam{});
}

// A stored member in the map form that `team_from_stored` reads. The parameters take any text, so
// the cases can also build entries that must be dropped.
QVariantMap entry(const QString& pokemon, const QString& ability = {},
                  const QStringList& moves = {}) {
    return QVariantMap{{"pokemon", pokemon}, {"ability", ability}, {"moves", moves}};
}

// `read` holds both halves of the result: the team that remains and how many entries were dropped.
struct DamagedCase {
    std::string label;
    QVariant stored;
    StoredTeam read;
};

// Shows the label for a failing case; the stored value itself would be hard to read in the output.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.label;
}

class DamagedStoredTeam : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStoredTeam, DropsAndCountsTheDamagedEntries) {
    EXPECT_EQ(team_from_stored(GetParam().stored), GetParam().read);
}

// Two more than fit. The last two, "rotom" and "eevee", are valid in themselves, so they can be
// dropped for lack of room alone.
QVariantList eight_entries() {
    QVariantList entries;
    for (const char* pokemon :
         {"pikachu", "geodude", "gengar", "charizard", "shedinja", "mew", "rotom", "eevee"}) {
        entries.push_back(entry(pokemon));
    }
    return entries;
}

// The number is the count of dropped entries: of four values in "NotMaps" three are no maps, so 3.
// Of a repeated Pokémon the first entry stays, which is why "mew" keeps "synchronize". A stored
// value that is not a list at all counts as one dropped entry, even when it is a map that would be
// valid inside a list.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedStoredTeam,
    ::testing::Values(
        DamagedCase{"NotMaps",
                    QVariantList{QStringLiteral("pikachu"), 25, QVariantList{}, entry("mew")},
                    {team_of({"mew"}), 3}},
        DamagedCase{
            "NoOrBadIdentifier",
            QVariantList{QVariantMap{{"ability", "static"}}, entry(""), entry("Pikachu"),
                         entry("mr mime"), QVariantMap{{"pokemon", QVariantList{}}}, entry("mew")},
            {team_of({"mew"}), 5}},
        DamagedCase{"Repeats",
                    QVariantList{entry("mew", "synchronize"), entry("gengar"), entry("mew")},
                    {Team{{{"mew", "synchronize", {}}, {"gengar", "", {}}}}, 1}},
        DamagedCase{"MoreThanSix", eight_entries(), {team_of(SIX), 2}},
        // A damaged ability reads as none and damaged moves are left out; neither is a
        // dropped entry.
        DamagedCase{"DamagedAbilityAndMoves",
                    QVariantList{entry("pikachu", "Static!", {"thunderbolt", "Surf", "surf"}),
                                 QVariantMap{{"pokemon", "mew"}, {"ability", QVariantList{}}}},
                    {Team{{{"pikachu", "", {"thunderbolt", "surf"}}, {"mew", "", {}}}}, 0}},
        DamagedCase{"NotAList", QStringLiteral("pikachu"), {Team{}, 1}},
        DamagedCase{"AMap", entry("pikachu"), {Team{}, 1}}),
    [](const auto& test_case) { return test_case.param.label; });

// --- Through a settings file ---------------------------------------------------------

const QString TEAM_KEY = QStringLiteral("team");

TEST(StoredTeam, ReadsBackFromASettingsFile) {
    QTemporaryDir folder;
    // Without a folder the paths below would lead nowhere, so the test stops here.
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("velmoria.ini");
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(TEAM_KEY, stored_team(full_team()));
        // Writes the file now, so that `status` on the next line can report a failure to write.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    // A new object reads the file itself, not what the first one kept in memory.
    const QSettings read(path, QSettings::IniFormat);
    EXPECT_EQ(team_from_stored(read.value(TEAM_KEY)), (StoredTeam{full_team(), 0}));
    // A key that is not in the file gives an invalid value, read as an empty team with nothing
    // dropped.
    EXPECT_EQ(team_from_stored(read.value(QStringLiteral("absent"))), StoredTeam{});
}

// The parameter is the raw text put after `team=`, so what is tested is the settings parser and
// `team_from_stored` together.
class DamagedSettingsFile : public ::testing::TestWithParam<std::string> {};

// Whatever the file holds, the team read has at most six members, each once and by a
// plain identifier, with at most four moves.
TEST_P(DamagedSettingsFile, ReadsWithoutFailing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("velmoria.ini");
    {
        // Binary mode writes the text byte for byte, without changing line ends on platforms that
        // would.
        std::ofstream file(path.toStdString(), std::ios::binary);
        // QSettings keeps keys without a group under `[General]` in this format, so
        // `read.value(TEAM_KEY)` finds this line.
        file << "[General]\nteam=" << GetParam() << "\n";
    }
    const QSettings read(path, QSettings::IniFormat);
    const StoredTeam team = team_from_stored(read.value(TEAM_KEY));
    EXPECT_LE(team.team.members.size(), TEAM_SIZE);
    // Adding each member to a fresh team puts the rules to work again: `add_member` refuses a
    // repeat, a bad identifier or a seventh member, so any of these in the team read would fail
    // here.
    Team rebuilt;
    for (const TeamMember& member : team.team.members) {
        EXPECT_TRUE(add_member(rebuilt, member.pokemon)) << member.pokemon;
        EXPECT_LE(member.moves.size(), MEMBER_MOVES);
    }
}

// The team's own value cut short, bytes of its stored form changed, and text.
std::string cut_team_value() {
    QTemporaryDir folder;
    const QString path = folder.filePath("velmoria.ini");
    {
        // The inner block matters: the settings object writes its changes when it is destroyed,
        // and the file is read only after that.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(TEAM_KEY, stored_team(full_team()));
    }
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The 5 is the length of "team=", so `start` is the first character of the value.
    const std::size_t start = text.find("team=") + 5;
    // Takes the first half of the value, from `start` up to the end of its line: of 200
    // characters, the first 100.
    return text.substr(start, (text.find('\n', start) - start) / 2);
}

// The cases expect no particular team, just one that keeps the limits, because what the parser
// makes of such text is not the point. `cut_team_value()` runs while the list of cases is being
// made, before any test body.
INSTANTIATE_TEST_SUITE_P(Values, DamagedSettingsFile,
                         ::testing::Values(cut_team_value(), "garbage", "pikachu, mew",
                                           "@Variant()", "@Variant(\\0\\0\\0\\b\\0\\0\\0\\xff)",
                                           "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)",
                                           "@Invalid()", std::string(5000, '@'), ""));

}  // namespace
}  // namespace velmoria::team_cases
