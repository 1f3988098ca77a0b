// What a typed search opens, against a small names table made from the sample's own
// answers: both Spanish variants, English, identifiers, the kinds' order, completions'
// texts and addresses; and the names that the table gives to the page's addresses.
#include "page/search_target.h"
#include "page/table_names.h"
#include "sample_answers.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmoria {
namespace {

using testing::sample_answer;
using testing::sample_name;

TableName sample_entry(NameKind kind, const std::string& path) {
    const nlohmann::json answer = sample_answer(path);
    return TableName{kind,
                     answer["id"].get<int>(),
                     answer["name"].get<std::string>(),
                     sample_name(answer, "es"),
                     sample_name(answer, "es-419"),
                     sample_name(answer, "en")};
}

// Thunderbolt ("Rayo" / "Atactrueno"), Whirlwind and Whirlpool (whose Spanish names are
// each other's), Psychic the type and the move, Lightning Rod, Sirfetch'd, Type: Null,
// Pikachu, a version, an item and a location.
NamesTable sample_table() {
    return NamesTable({
        sample_entry(NameKind::move, "move/85"),
        sample_entry(NameKind::move, "move/18"),
        sample_entry(NameKind::move, "move/250"),
        sample_entry(NameKind::move, "move/94"),
        sample_entry(NameKind::type, "type/14"),
        sample_entry(NameKind::type, "type/13"),
        sample_entry(NameKind::ability, "ability/31"),
        sample_entry(NameKind::species, "pokemon-species/865"),
        sample_entry(NameKind::species, "pokemon-species/772"),
        sample_entry(NameKind::species, "pokemon-species/25"),
        sample_entry(NameKind::version, "version/7"),
        sample_entry(NameKind::item, "item/83"),
        sample_entry(NameKind::location, "location/429"),
    });
}

struct SearchCase {
    std::string typed;
    SpanishVariant variant;
    PageTarget opens;
    std::vector<PageTarget> offers;
};

TEST(SearchTarget, TypedNamesOpenTheirPageAndOfferTheOtherKinds) {
    VELMORIA_NEEDS_SAMPLE();
    const NamesTable table = sample_table();
    const auto spain = SpanishVariant::spain;
    const auto latin = SpanishVariant::latin_america;
    const std::vector<SearchCase> cases = {
        {"rayo", spain, {PageKind::move, "thunderbolt"}, {}},
        {"atactrueno", latin, {PageKind::move, "thunderbolt"}, {}},
        // The other variant's name still finds it.
        {"Atactrueno", spain, {PageKind::move, "thunderbolt"}, {}},
        {"  THUNDERBOLT ", spain, {PageKind::move, "thunderbolt"}, {}},
        // Each variant's own name wins over the other's.
        {"remolino", spain, {PageKind::move, "whirlwind"}, {}},
        {"remolino", latin, {PageKind::move, "whirlpool"}, {}},
        // A type before a move, which is offered.
        {"psiquico", spain, {PageKind::type, "psychic"}, {{PageKind::move, "psychic"}}},
        {"Psíquico", latin, {PageKind::type, "psychic"}, {{PageKind::move, "psychic"}}},
        // A completion's text names its kind.
        {"Psíquico — movimiento", spain, {PageKind::move, "psychic"}, {}},
        {"Fuerza Psíquica — movimiento", latin, {PageKind::move, "psychic"}, {}},
        {"pararrayos", spain, {PageKind::ability, "lightning-rod"}, {}},
        {"Lightning Rod", latin, {PageKind::ability, "lightning-rod"}, {}},
        {"eléctrico", spain, {PageKind::type, "electric"}, {}},
        // Any apostrophe, or none; a species' Spanish name opens the Pokémon.
        {"Sirfetch'd", spain, {PageKind::pokemon, "sirfetchd"}, {}},
        {"sirfetch’d", spain, {PageKind::pokemon, "sirfetchd"}, {}},
        {"código cero", latin, {PageKind::pokemon, "type-null"}, {}},
        {"Type: Null", spain, {PageKind::pokemon, "type-null"}, {}},
        // What the table does not name is a Pokémon's identifier or number, as always.
        {"25", spain, {PageKind::pokemon, "25"}, {}},
        {"Charizard-Mega-X", spain, {PageKind::pokemon, "charizard-mega-x"}, {}},
        // Page addresses, as the links and the history keep them.
        {"move/psychic", spain, {PageKind::move, "psychic"}, {}},
        {"Type/Psychic", spain, {PageKind::type, "psychic"}, {}},
        {"ability/lightning-rod", spain, {PageKind::ability, "lightning-rod"}, {}},
        // An unknown kind, or an identifier that is not plain, names nothing.
        {"item/poke-ball", spain, {PageKind::pokemon, ""}, {}},
        {"move/../pokemon/25", spain, {PageKind::pokemon, ""}, {}},
        {"move/", spain, {PageKind::pokemon, ""}, {}},
    };
    for (const SearchCase& c : cases) {
        const SearchTarget found = resolve_search(c.typed, table, c.variant);
        EXPECT_EQ(found.target, c.opens) << c.typed;
        EXPECT_EQ(found.others, c.offers) << c.typed;
    }
    // A version's, an item's or a place's name opens nothing of its own: the search is a
    // Pokémon's, as before.
    for (const std::string path : {"version/7", "item/83", "location/429"}) {
        const std::string name = sample_name(sample_answer(path), "es");
        ASSERT_FALSE(name.empty()) << path;
        EXPECT_EQ(resolve_search(name, table, spain).target.kind, PageKind::pokemon) << name;
    }
}

TEST(SearchTarget, WithoutATableASearchIsAPokemonsAsAlways) {
    const NamesTable none;
    EXPECT_EQ(resolve_search("Pikachu", none, SpanishVariant::spain).target,
              (PageTarget{PageKind::pokemon, "pikachu"}));
    EXPECT_EQ(resolve_search("move/thunderbolt", none, SpanishVariant::spain).target,
              (PageTarget{PageKind::move, "thunderbolt"}));
}

TEST(SearchTarget, TheOtherKindsAreOfferedByNameInTheChosenVariant) {
    VELMORIA_NEEDS_SAMPLE();
    const NamesTable table = sample_table();
    const std::vector<PageTarget> others = {{PageKind::move, "psychic"}};
    const NameRowModel spain = alternatives_model(others, table, SpanishVariant::spain);
    ASSERT_EQ(spain.names.size(), 1U);
    EXPECT_EQ(spain.names[0].text,
              QStringLiteral("¿Buscabas el movimiento %1?")
                  .arg(QString::fromStdString(sample_name(sample_answer("move/94"), "es"))));
    EXPECT_EQ(spain.names[0].query, QStringLiteral("move/psychic"));
    const NameRowModel latin = alternatives_model(others, table, SpanishVariant::latin_america);
    EXPECT_TRUE(latin.names[0].text.contains(
        QString::fromStdString(sample_name(sample_answer("move/94"), "es-419"))));
}

TEST(SearchTarget, CloseNamesCoverTheTableInTheChosenVariant) {
    VELMORIA_NEEDS_SAMPLE();
    const NamesTable table = sample_table();
    const std::vector<std::string> pokemon = {"pikachu", "raichu"};
    EXPECT_EQ(close_names("atactruen", pokemon, table, SpanishVariant::latin_america),
              std::vector<std::string>{"Atactrueno"});
    EXPECT_EQ(close_names("pikachi", pokemon, table, SpanishVariant::spain),
              std::vector<std::string>{"pikachu"});
}

TEST(TableNames, TheTableNamesTheAddressesOfThePage) {
    VELMORIA_NEEDS_SAMPLE();
    const NamesTable table = sample_table();
    const nlohmann::json red = sample_answer("version/7");
    const std::string base = POKEAPI_BASE_URL;
    struct Case {
        std::string url;
        std::optional<std::string> spain;
    };
    const std::vector<Case> cases = {
        {base + "version/7/", sample_name(red, "es")},
        {base + "version/" + red["name"].get<std::string>() + "/", sample_name(red, "es")},
        {base + "item/83/", sample_name(sample_answer("item/83"), "es")},
        {base + "move/85", "Rayo"},
        // Not in the table, or no kind of it.
        {base + "version/9999/", std::nullopt},
        {base + "pokemon/25/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SpanishText> name = table_name_at(table, c.url);
        ASSERT_EQ(name.has_value(), c.spain.has_value()) << c.url;
        if (name) {
            EXPECT_EQ(name->spain, *c.spain) << c.url;
        }
    }
}

TEST(TableNames, APlaceWithoutASpanishNameKeepsItsOwnLabel) {
    const NamesTable table({TableName{NameKind::location, 7, "some-cave", "", "", "Some Cave"},
                            TableName{NameKind::location, 8, "other-cave", "", "Cueva", "Cave"}});
    const std::string base = POKEAPI_BASE_URL;
    EXPECT_EQ(table_name_at(table, base + "location/7/"), SpanishText());
    EXPECT_EQ(table_name_at(table, base + "location/8/"), SpanishText("Cueva"));
    const std::vector<ServiceRef> locations = table_locations(table);
    ASSERT_EQ(locations.size(), 2U);
    EXPECT_EQ(locations[0], (ServiceRef{"some-cave", base + "location/7/"}));
}

TEST(RecentPages, TheListKeepsPagesOfEveryKindByAddress) {
    const QStringList stored = {"move/thunderbolt", "pikachu", "item/poke-ball", "type/../x",
                                "ability/static",   "pikachu", "Type/Steel"};
    EXPECT_EQ(plain_recent_names(stored),
              (std::vector<std::string>{"move/thunderbolt", "pikachu", "ability/static"}));
}

TEST(RecentPages, TheStartPageNamesThemFromTheTable) {
    VELMORIA_NEEDS_SAMPLE();
    const NamesTable table = sample_table();
    const Page page = start_page({"move/thunderbolt", "type-null", "ability/lightning-rod"}, table,
                                 SpanishVariant::latin_america);
    const std::vector<LinkModel>& links = page.start.recent.names;
    ASSERT_EQ(links.size(), 3U);
    EXPECT_EQ(links[0].text, QStringLiteral("Atactrueno"));
    EXPECT_EQ(links[0].query, QStringLiteral("move/thunderbolt"));
    EXPECT_EQ(links[1].text,
              QString::fromStdString(sample_name(sample_answer("pokemon-species/772"), "es-419")));
    EXPECT_EQ(links[2].query, QStringLiteral("ability/lightning-rod"));
}

}  // namespace
}  // namespace velmoria
