// A move's, an ability's and a type's pages from the sample's answers, in chosen games:
// each value compared with what the sample itself says for that game (its past values,
// its lists, its damage relations), the lists named from a small names table, and what
// the page shows when its answer or one of its lists could not be had.
#include "page/subject_page.h"

#include "sample_records.h"
#include "service/subject_answers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <set>

namespace velmoria {
namespace subject_page_tests {

using nlohmann::json;
using testing::sample_answer;
using testing::sample_name;
using testing::sample_path;
using testing::sample_text;

// Names for a few of what the sample lists; the rest fall back.
const NamesTable& names_table() {
    static const NamesTable table(std::vector<TableName>{
        {NameKind::species, 25, "pikachu", "Pikachu", "Pikachu", "Pikachu"},
        {NameKind::species, 122, "mr-mime", "Mr. Mime", "Mr. Mime", "Mr. Mime"},
        {NameKind::species, 386, "deoxys", "Deoxys", "Deoxys", "Deoxys"},
        {NameKind::move, 85, "thunderbolt", "Rayo", "Rayo", "Thunderbolt"},
        {NameKind::move, 87, "thunder", "Trueno", "Trueno", "Thunder"},
        {NameKind::ability, 26, "levitate", "Levitación", "Levitación", "Levitate"},
    });
    return table;
}

struct SampleGames {
    std::vector<VersionGroup> groups;
    NameBook names;
};

const SampleGames& sample_games() {
    static const SampleGames games = [] {
        SampleGames read;
        read.groups = testing::sample_groups();
        read.names = testing::sample_version_names(read.groups);
        return read;
    }();
    return games;
}

const VersionGroup& group_named(const std::string& name) {
    const std::vector<VersionGroup>& groups = sample_games().groups;
    return *std::find_if(groups.begin(), groups.end(),
                         [&name](const VersionGroup& group) { return group.name == name; });
}

// A game's name as the sample's versions give it in Spain's Spanish: "Rojo / Azul".
QString sample_game_label(const std::string& game) {
    QStringList names;
    for (const ServiceRef& version : group_named(game).versions) {
        names << QString::fromStdString(sample_name(sample_answer(sample_path(version.url)), "es"));
    }
    return names.join(QStringLiteral(" / "));
}

SubjectContext context_in(const std::string& game) {
    return {.names = names_table(),
            .groups = sample_games().groups,
            .version_names = sample_games().names,
            .game = shown_game(game, sample_games().groups),
            .variant = SpanishVariant::spain};
}

std::optional<MoveAnswer> sample_move_answer(int id) {
    return move_answer_in(HttpResponse{200, sample_text("move/" + std::to_string(id))});
}

std::optional<AbilityAnswer> sample_ability_answer(int id) {
    return ability_answer_in(HttpResponse{200, sample_text("ability/" + std::to_string(id))});
}

std::optional<TypeAnswer> sample_type_answer(int id) {
    return type_answer_in(HttpResponse{200, sample_text("type/" + std::to_string(id))});
}

QString fact(const SubjectModel& model, const QString& label) {
    for (const FactModel& fact : model.facts) {
        if (fact.label == label) {
            return fact.value;
        }
    }
    return QStringLiteral("(no fact %1)").arg(label);
}

int order_of(const std::string& game) {
    return group_named(game).order;
}

// What the sample's move says a value was in `game`: that of the oldest entry of its
// `past_values` whose game is newer than `game` and which names the value, else today's.
json sample_value_in(const json& move, const std::string& key, const std::string& game) {
    const json* value = &move[key];
    int nearest = std::numeric_limits<int>::max();
    for (const json& entry : move["past_values"]) {
        const int order = order_of(entry["version_group"]["name"]);
        if (order > order_of(game) && order < nearest && !entry[key].is_null()) {
            nearest = order;
            value = &entry[key];
        }
    }
    return *value;
}

QString sample_cell(const json& value) {
    return value.is_null() || value.get<int>() == 0 ? QStringLiteral("—")
                                                    : QString::number(value.get<int>());
}

class MovePageGamesTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MovePageGamesTest, ShowsTheValuesTheSampleGivesForTheGame) {
    VELMORIA_NEEDS_SAMPLE();
    const std::string& game = GetParam();
    const json sample = sample_answer("move/85");
    const SubjectModel page = move_page("thunderbolt", sample_move_answer(85), context_in(game));
    EXPECT_EQ(page.name, "Rayo");
    EXPECT_EQ(page.types, std::vector<std::string>{sample["type"]["name"].get<std::string>()});
    EXPECT_EQ(page.note, QStringLiteral("En %1").arg(sample_game_label(game)));
    EXPECT_EQ(fact(page, "Potencia"), sample_cell(sample_value_in(sample, "power", game)));
    EXPECT_EQ(fact(page, "Precisión"), sample_cell(sample_value_in(sample, "accuracy", game)));
    EXPECT_EQ(fact(page, "PP"), sample_cell(sample_value_in(sample, "pp", game)));
    EXPECT_EQ(fact(page, "Prioridad"), QString::number(sample["priority"].get<int>()));
    EXPECT_EQ(fact(page, "Categoría"), "Especial");
    EXPECT_TRUE(page.failure.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Games, MovePageGamesTest,
                         ::testing::Values("red-blue", "ruby-sapphire", "black-2-white-2", "x-y",
                                           "scarlet-violet"));

// Before generation IV a move's category came from its type: Shadow Ball, a Ghost move,
// was physical.
TEST(MovePageTest, CategoryBeforeGenerationFourFollowsTheType) {
    VELMORIA_NEEDS_SAMPLE();
    const std::optional<MoveAnswer> shadow_ball = sample_move_answer(247);
    EXPECT_EQ(fact(move_page("shadow-ball", shadow_ball, context_in("ruby-sapphire")), "Categoría"),
              "Físico");
    EXPECT_EQ(fact(move_page("shadow-ball", shadow_ball, context_in("diamond-pearl")), "Categoría"),
              "Especial");
}

// One line per value each past entry changed, held up to the game just before the entry's.
TEST(MovePageTest, ChangesNameTheLastGameOfEachOlderValue) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("move/85");
    ASSERT_EQ(sample["past_values"].size(), 1u);
    const json& entry = sample["past_values"][0];
    const int entry_order = order_of(entry["version_group"]["name"]);
    const std::vector<VersionGroup>& groups = sample_games().groups;
    const VersionGroup& before = *std::max_element(
        groups.begin(), groups.end(), [entry_order](const auto& a, const auto& b) {
            const auto rank = [entry_order](const VersionGroup& g) {
                return g.order < entry_order ? g.order : -1;
            };
            return rank(a) < rank(b);
        });
    std::vector<QString> expected;
    for (const auto& [key, label] : {std::pair{"power", "Potencia"},
                                     std::pair{"accuracy", "Precisión"}, std::pair{"pp", "PP"}}) {
        if (!entry[key].is_null()) {
            expected.push_back(QStringLiteral("%1 %2 hasta %3")
                                   .arg(label)
                                   .arg(entry[key].get<int>())
                                   .arg(sample_game_label(before.name)));
        }
    }
    const SubjectModel page =
        move_page("thunderbolt", sample_move_answer(85), context_in("scarlet-violet"));
    EXPECT_EQ(page.changes, expected);
    EXPECT_EQ(page.changes.front(), "Potencia 95 hasta Negro 2 / Blanco 2");
}

// The game's own description; in a game without one, the newest game's, named after it.
TEST(MovePageTest, DescriptionIsTheGamesOrNamesTheGameItCameFrom) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("move/85");
    std::string newest;
    std::map<std::string, QString> texts;
    for (const json& entry : sample["flavor_text_entries"]) {
        if (entry["language"]["name"] != "es") {
            continue;
        }
        const std::string game = entry["version_group"]["name"];
        QString text = QString::fromStdString(entry["flavor_text"].get<std::string>());
        text.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\f'), QLatin1Char(' '));
        texts.emplace(game, text);
        if (newest.empty() || order_of(game) > order_of(newest)) {
            newest = game;
        }
    }
    ASSERT_TRUE(texts.contains("x-y"));
    EXPECT_EQ(move_page("thunderbolt", sample_move_answer(85), context_in("x-y")).description,
              texts["x-y"]);
    EXPECT_EQ(move_page("thunderbolt", sample_move_answer(85), context_in("red-blue")).description,
              QStringLiteral("%1 (%2)").arg(texts[newest], sample_game_label(newest)));
}

TEST(MovePageTest, LearnersAreEveryPokemonOfTheSampleByNumberAndNamed) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("move/85");
    const SubjectModel page =
        move_page("thunderbolt", sample_move_answer(85), context_in("scarlet-violet"));
    ASSERT_EQ(page.lists.size(), 1u);
    const ListModel& learners = page.lists[0];
    const std::size_t count = sample["learned_by_pokemon"].size();
    EXPECT_EQ(learners.title, QStringLiteral("Lo aprenden (%1, en algún juego)").arg(count));
    EXPECT_EQ(learners.object_name, "LearnersList");
    EXPECT_TRUE(learners.pictures);
    ASSERT_EQ(learners.rows.size(), count);
    EXPECT_TRUE(std::is_sorted(
        learners.rows.begin(), learners.rows.end(),
        [](const ListRowModel& a, const ListRowModel& b) { return a.number < b.number; }));
    std::map<std::string, const ListRowModel*> by_query;
    for (const ListRowModel& row : learners.rows) {
        by_query[row.query] = &row;
    }
    ASSERT_TRUE(by_query.contains("pikachu"));
    const ListRowModel& pikachu = *by_query["pikachu"];
    EXPECT_EQ(pikachu.number, 25);
    EXPECT_EQ(pikachu.name, "Pikachu");
    EXPECT_TRUE(pikachu.picture_url.ends_with("/sprites/pokemon/25.png")) << pikachu.picture_url;
    EXPECT_TRUE(pikachu.accessible_name.contains("Pikachu"));
    // Named from the table by identifier, by species number for a default form, and by
    // the identifier where the table has neither.
    EXPECT_EQ(by_query["mr-mime"]->name, "Mr. Mime");
    EXPECT_EQ(by_query["deoxys-normal"]->name, "Deoxys");
    EXPECT_EQ(by_query["raichu"]->name, "Raichu");
}

// The page without its answer keeps what is known, and a list that could not be read
// says so in its place.
TEST(MovePageTest, WhatCouldNotBeHadSaysSo) {
    VELMORIA_NEEDS_SAMPLE();
    const SubjectModel failed = move_page("thunderbolt", std::nullopt, context_in("x-y"));
    EXPECT_EQ(failed.name, "Rayo");
    EXPECT_EQ(failed.failure, "Info no disponible.");
    EXPECT_TRUE(failed.facts.empty());
    EXPECT_TRUE(failed.lists.empty());

    std::optional<MoveAnswer> answer = sample_move_answer(85);
    answer->learners.reset();
    const SubjectModel page = move_page("thunderbolt", answer, context_in("x-y"));
    EXPECT_TRUE(page.failure.isEmpty());
    ASSERT_EQ(page.lists.size(), 1u);
    EXPECT_EQ(page.lists[0].failure, "Info no disponible.");
    EXPECT_TRUE(page.lists[0].rows.empty());
}

// Without the games, the page shows today's values and names no game.
TEST(MovePageTest, WithoutTheGamesTodaysValues) {
    VELMORIA_NEEDS_SAMPLE();
    const json sample = sample_answer("move/85");
    const std::vector<VersionGroup> none;
    const NameBook no_names;
    const SubjectModel page =
        move_page("thunderbolt", sample_move_answer(85),
                  {.names = names_table(), .groups = none, .version_names = no_names, .game = {}});
    EXPECT_TRUE(page.note.isEmpty());
    EXPECT_EQ(fact(page, "Potencia"), QString::number(sample["power"].get<int>()));
}

}  // namespace subject_page_tests
}  // namespace velmoria
