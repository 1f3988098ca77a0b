// The team as plain text: copying writes the service's English names, pasting reads
// English, either Spanish or identifiers, with nicknames, items and other tools' extra
// lines, lists what it cannot read and never guesses; odd and huge texts read safely.
#include "page/team_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::team_text_cases {
namespace {

using Names = std::vector<std::string>;

// A few entries with the service's own names: a species whose Spanish name differs
// (Type: Null, "Código Cero"), one with a period, Rotom and Charizard for their forms, a
// type and a move both called "Psíquico" in Spain, and moves whose two Spanish names
// differ (Thunderbolt: "Rayo" / "Atactrueno").
const NamesTable& names_table() {
    static const NamesTable table(std::vector<TableName>{
        {NameKind::species, 6, "charizard", "Charizard", "Charizard", "Charizard"},
        {NameKind::species, 25, "pikachu", "Pikachu", "Pikachu", "Pikachu"},
        {NameKind::species, 94, "gengar", "Gengar", "Gengar", "Gengar"},
        {NameKind::species, 122, "mr-mime", "Mr. Mime", "Mr. Mime", "Mr. Mime"},
        {NameKind::species, 479, "rotom", "Rotom", "Rotom", "Rotom"},
        {NameKind::species, 772, "type-null", "Código Cero", "Código Cero", "Type: Null"},
        {NameKind::species, 984, "great-tusk", "Colmilargo", "Colmilargo", "Great Tusk"},
        {NameKind::type, 13, "electric", "Eléctrico", "Eléctrico", "Electric"},
        {NameKind::type, 14, "psychic", "Psíquico", "Psíquico", "Psychic"},
        {NameKind::ability, 9, "static", "Electricidad Estática", "Electricidad Estática",
         "Static"},
        {NameKind::ability, 26, "levitate", "Levitación", "Levitación", "Levitate"},
        {NameKind::move, 85, "thunderbolt", "Rayo", "Atactrueno", "Thunderbolt"},
        {NameKind::move, 86, "thunder-wave", "Onda Trueno", "Onda Trueno", "Thunder Wave"},
        {NameKind::move, 94, "psychic", "Psíquico", "Fuerza Psíquica", "Psychic"},
        {NameKind::move, 98, "quick-attack", "Ataque Rápido", "Ataque Rápido", "Quick Attack"},
        {NameKind::move, 231, "iron-tail", "Cola Férrea", "Cola de Hierro", "Iron Tail"},
        {NameKind::move, 237, "hidden-power", "Poder Oculto", "Poder Oculto", "Hidden Power"},
        {NameKind::move, 247, "shadow-ball", "Bola Sombra", "Bola Sombra", "Shadow Ball"},
    });
    return table;
}

// A team in one line for failure messages: "pikachu [static] thunderbolt | gengar []".
std::string described(const Team& team) {
    std::string text;
    for (const TeamMember& member : team.members) {
        text += (text.empty() ? "" : " | ") + member.pokemon + " [" + member.ability + "]";
        for (const std::string& move : member.moves) {
            text += " " + move;
        }
    }
    return text;
}

Names plain(const QStringList& texts) {
    Names names;
    for (const QString& text : texts) {
        names.push_back(text.toStdString());
    }
    return names;
}

TeamMember member(std::string pokemon, std::string ability = {}, Names moves = {}) {
    return TeamMember{std::move(pokemon), std::move(ability), std::move(moves)};
}

// --- Copying -------------------------------------------------------------------------

TEST(TeamText, CopyWritesEnglishNamesAndFormsAndUnknownNamesFromTheirIdentifiers) {
    const Team team{{
        member("pikachu", "static", {"thunderbolt", "quick-attack"}),
        member("type-null"),
        // Forms have no entry; Battle Armor and Thunder Punch are missing from the table.
        member("rotom-wash", "levitate", {"thunder-wave"}),
        member("charizard-mega-x", "battle-armor", {"thunder-punch", "psychic"}),
        member("great-tusk"),
    }};
    EXPECT_EQ(team_text(team, names_table()).toStdString(),
              "Pikachu\nAbility: Static\n- Thunderbolt\n- Quick Attack\n\n"
              "Type: Null\n\n"
              "Rotom-Wash\nAbility: Levitate\n- Thunder Wave\n\n"
              "Charizard-Mega-X\nAbility: Battle Armor\n- Thunder Punch\n- Psychic\n\n"
              "Great Tusk\n\n");
    EXPECT_TRUE(team_text(Team{}, names_table()).isEmpty());
}

class TeamTextRoundTrip : public ::testing::TestWithParam<Team> {};

TEST_P(TeamTextRoundTrip, GivesTheSameTeamBack) {
    const QString text = team_text(GetParam(), names_table());
    const PastedTeam pasted = read_team_text(text, names_table());
    EXPECT_EQ(pasted.team, GetParam()) << described(pasted.team) << "\n" << text.toStdString();
    EXPECT_TRUE(pasted.unknown.isEmpty()) << pasted.unknown.join(", ").toStdString();
    EXPECT_EQ(pasted.left_out, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Teams, TeamTextRoundTrip,
    ::testing::Values(Team{},
                      Team{{member("pikachu", "static",
                                   {"thunderbolt", "iron-tail", "quick-attack", "hidden-power"})}},
                      Team{{member("mr-mime", {}, {"psychic"}), member("type-null"),
                            member("rotom-wash", "levitate", {"thunderbolt", "shadow-ball"}),
                            member("rotom"), member("charizard-mega-x"),
                            member("great-tusk", {}, {"iron-tail"})}}));

// --- Pasting -------------------------------------------------------------------------

struct PasteCase {
    std::string label;
    std::string text;
    Team team;
    Names unknown;
    int left_out = 0;
};

void PrintTo(const PasteCase& c, std::ostream* out) {
    *out << c.label;
}

class TeamTextPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(TeamTextPaste, ReadsTheTeamAndListsWhatItCannotRead) {
    const PasteCase& c = GetParam();
    const PastedTeam pasted = read_team_text(QString::fromStdString(c.text), names_table());
    EXPECT_EQ(pasted.team, c.team) << described(pasted.team);
    EXPECT_EQ(plain(pasted.unknown), c.unknown);
    EXPECT_EQ(pasted.left_out, c.left_out);
}

const Team PIKACHU_TEAM{{member("pikachu", "static", {"thunderbolt", "quick-attack"})}};

INSTANTIATE_TEST_SUITE_P(
    Texts, TeamTextPaste,
    ::testing::Values(
        PasteCase{"English", "Pikachu\nAbility: Static\n- Thunderbolt\n- Quick Attack\n",
                  PIKACHU_TEAM},
        PasteCase{"SpanishOfSpain",
                  "Pikachu\nHabilidad: Electricidad Estática\n- Rayo\n- Ataque Rápido\n",
                  PIKACHU_TEAM},
        PasteCase{"SpanishOfLatinAmerica",
                  "Código Cero\nHabilidad: Levitación\n- Atactrueno\n- Cola de Hierro\n"
                  "- Fuerza Psíquica\n",
                  Team{{member("type-null", "levitate", {"thunderbolt", "iron-tail", "psychic"})}}},
        PasteCase{"Identifiers", "pikachu\nability: static\n- thunderbolt\n- quick-attack",
                  PIKACHU_TEAM},
        // "Psíquico" is a type too; a move line means the move.
        PasteCase{"WithoutAccentsOrCapitals", "mr mime\nHABILIDAD: levitacion\n- psiquico\n",
                  Team{{member("mr-mime", "levitate", {"psychic"})}}},
        PasteCase{"NicknameGenderItemAndOtherLines",
                  "Sparky (Pikachu) (M) @ Light Ball\nAbility: Static\nLevel: 50\nShiny: Yes\n"
                  "Tera Type: Electric\nEVs: 252 SpA / 4 SpD / 252 Spe\nTimid Nature\n"
                  "IVs: 0 Atk\n- Thunderbolt\n- Quick Attack\n\n"
                  "Type: Null @ Eviolite\n\nGengar (F)\n- Shadow Ball\n- Hidden Power [Fire]\n",
                  Team{{PIKACHU_TEAM.members[0], member("type-null"),
                        member("gengar", {}, {"shadow-ball", "hidden-power"})}}},
        PasteCase{"UnknownNamesListedOnceAndNotGuessed",
                  "Pikachuu @ Light Ball\nAbility: Static\n- Thunderbolt\n\n"
                  "Gengar\nAbility: Foo\n- Splash Dance\n- Shadow Ball\n\n"
                  "Electric\n\nMr. Mime\nHabilidad: Foo\n- Splash Dance\n\nPikachuu",
                  Team{{member("gengar", {}, {"shadow-ball"}), member("mr-mime")}},
                  {"Pikachuu", "Foo", "Splash Dance", "Electric"}},
        // Six fit; Rotom-Wash and Great Tusk are left out; a repeat and an unknown name
        // after them are not counted as left out.
        PasteCase{"MoreThanSix",
                  "Pikachu\n\nGengar\n\nRotom\n\nMr. Mime\n\nType: Null\n\nCharizard\n\n"
                  "Rotom-Wash\n\nGreat Tusk\n\nPikachu\n\nMew\n",
                  Team{{member("pikachu"), member("gengar"), member("rotom"), member("mr-mime"),
                        member("type-null"), member("charizard")}},
                  {"Mew"},
                  2},
        // The first block of a Pokémon named twice holds; the same move in two languages
        // is one move; a fifth move is read past.
        PasteCase{"RepeatedPokemonAndMoves",
                  "Pikachu\n- Thunderbolt\n- Rayo\n- Iron Tail\n- Thunderbolt\n"
                  "- Quick Attack\n- Hidden Power\n- Shadow Ball\n\npikachu\nAbility: Static\n",
                  Team{{member("pikachu", {},
                               {"thunderbolt", "iron-tail", "quick-attack", "hidden-power"})}}},
        PasteCase{"FormsByIdentifier",
                  "Rotom-Wash\n\nrotom heat\n\nCharizard-Mega-X\n\nMr. Mime-Galar\n\n"
                  "Rotom\n\nRotomwash\n\nWash-Rotom\n",
                  Team{{member("rotom-wash"), member("rotom-heat"), member("charizard-mega-x"),
                        member("mr-mime-galar"), member("rotom")}},
                  {"Rotomwash", "Wash-Rotom"}},
        PasteCase{"WindowsLineBreaksAndTabs",
                  "\tPikachu  \r\nAbility:\tStatic\r\n-\tThunderbolt\r\n- Quick Attack\r\n\r\n"
                  "Gengar\r\n",
                  Team{{PIKACHU_TEAM.members[0], member("gengar")}}},
        // Byte order mark, zero-width space, no-break spaces, a line separator.
        PasteCase{"OddUnicode",
                  "\xEF\xBB\xBFPika\xE2\x80\x8B"
                  "chu\xC2\xA0\nAbility:\xC2\xA0Static\xE2\x80\xA8- Thunderbolt\n- Quick Attack",
                  PIKACHU_TEAM},
        // A stray blank line keeps ability and move lines with their member; lines before
        // any member and a heading are read past.
        PasteCase{"StrayBlankLinesAndHeadings",
                  "- Thunderbolt\nAbility: Static\n\n=== [gen3ou] Mi equipo ===\n\nGengar\n\n"
                  "Ability: Levitate\n\n- Shadow Ball\n\nPikachu\n",
                  Team{{member("gengar", "levitate", {"shadow-ball"}), member("pikachu")}}},
        PasteCase{"Empty", "", Team{}}, PasteCase{"OnlyBlankLines", "\n\r\n  \t \n\n", Team{}},
        // What is left of a first line after its item, else the line, is listed.
        PasteCase{
            "Garbage", "}{@#!\n- \nAbility:\n\n(\n\n(M)\n\n()", Team{}, {"}{", "(", "(M)", "()"}}),
    [](const auto& test_case) { return test_case.param.label; });

// A huge paste reads no further than its first thousand lines and lists nothing huge.
TEST(TeamText, HugeTextsAreReadSafely) {
    QString many;
    for (int i = 0; i < 100000; ++i) {
        many += QStringLiteral("Pikachu\n\n");
    }
    many += QStringLiteral("Gengar\n");
    const PastedTeam repeated = read_team_text(many, names_table());
    EXPECT_EQ(repeated.team, Team{{member("pikachu")}}) << described(repeated.team);
    EXPECT_EQ(repeated.left_out, 0);

    const QString long_line = QString(1'000'000, u'x') + QStringLiteral("\n\nGengar\n");
    const PastedTeam long_name = read_team_text(long_line, names_table());
    EXPECT_EQ(long_name.team, Team{{member("gengar")}}) << described(long_name.team);
    ASSERT_EQ(long_name.unknown.size(), 1);
    EXPECT_LT(long_name.unknown[0].size(), 1000);

    // Every line a different unknown name: the list stays as short as the lines read.
    QString unknown_names;
    for (int i = 0; i < 5000; ++i) {
        unknown_names += QStringLiteral("Nadie %1\n\n").arg(i);
    }
    EXPECT_LE(read_team_text(unknown_names, names_table()).unknown.size(), 1000);
}

// The table built into the program reads a team as another tool writes it.
TEST(TeamText, BuiltInTableReadsATeamWrittenInEnglish) {
    const std::shared_ptr<const NamesTable> table = built_in_names_table();
    if (table == nullptr || table->empty()) {
        GTEST_SKIP() << "the program has no built-in names table";
    }
    const std::string text =
        "Pikachu\nAbility: Static\n- Thunderbolt\n- Quick Attack\n\n"
        "Geodude\nAbility: Sturdy\n- Earthquake\n- Rock Slide\n\n"
        "Gengar\nAbility: Levitate\n- Shadow Ball\n- Sludge Bomb\n\n"
        "Charizard\nAbility: Blaze\n- Flamethrower\n- Air Slash\n\n"
        "Shedinja\nAbility: Wonder Guard\n- Shadow Sneak\n- X-Scissor\n\n"
        "Mew\nAbility: Synchronize\n- Psychic\n- Transform\n\n";
    const PastedTeam pasted = read_team_text(QString::fromStdString(text), *table);
    const Team expected{{
        member("pikachu", "static", {"thunderbolt", "quick-attack"}),
        member("geodude", "sturdy", {"earthquake", "rock-slide"}),
        member("gengar", "levitate", {"shadow-ball", "sludge-bomb"}),
        member("charizard", "blaze", {"flamethrower", "air-slash"}),
        member("shedinja", "wonder-guard", {"shadow-sneak", "x-scissor"}),
        member("mew", "synchronize", {"psychic", "transform"}),
    }};
    EXPECT_EQ(pasted.team, expected) << described(pasted.team);
    EXPECT_TRUE(pasted.unknown.isEmpty()) << pasted.unknown.join(", ").toStdString();
    // Copied back, it is the same text.
    EXPECT_EQ(team_text(pasted.team, *table).toStdString(), text);
}

}  // namespace
}  // namespace velmoria::team_text_cases
