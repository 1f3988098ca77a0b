// What a Pokémon was in older games: `past_types`, `past_abilities` and `past_stats`
// read into the record through the service (odd entries left out, never failing the
// record), and the types, abilities and base stats as of a generation on the sample's
// answers.
#include "service/past_generations.h"
#include "rules/generation_rules.h"
#include "service/pokemon_record.h"

#include "case_names.h"
#include "record_printers.h"
#include "sample_answers.h"
#include "service_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

// A namespace of its own: the program is compiled in batches of test files.
namespace velmoria::past_generations_cases {
namespace {

using testing::ServiceTest;

// Today Psychic and Fairy with three abilities; Psychic alone up to generation V, no
// second ability in III, and (as Gengar had) Levitate in the first slot up to VI.
const std::string MIME_ANSWER = R"({
  "id": 122, "name": "mr-mime",
  "types": [{"slot": 1, "type": {"name": "psychic"}}, {"slot": 2, "type": {"name": "fairy"}}],
  "past_types": [{"generation": {"name": "generation-v", "url": "@API@generation/5/"},
                  "types": [{"slot": 1, "type": {"name": "psychic"}}]}],
  "sprites": {"front_default": null},
  "stats": [], "moves": [],
  "abilities": [
    {"ability": {"name": "soundproof", "url": "@API@ability/43/"}, "is_hidden": false, "slot": 1},
    {"ability": {"name": "filter", "url": "@API@ability/111/"}, "is_hidden": false, "slot": 2}],
  "past_abilities": [
    {"generation": {"name": "generation-iii"},
     "abilities": [{"ability": null, "is_hidden": false, "slot": 2}]},
    {"generation": {"name": "generation-vi"},
     "abilities": [{"ability": {"name": "levitate", "url": "@API@ability/26/"},
                    "is_hidden": false, "slot": 1}]}],
  "species": {"url": "@API@pokemon-species/122/"}
})";

// The slot number stands twice, as the slot's own number and as the last field of the ability. The
// texts "Flota." and "Levitación" are those of the `ability/26/` answer served in SetUp, so the
// two places have to change together.
const PastAbilitySlot LEVITATE_SLOT{1, AbilityInfo{"levitate", false, "Flota.", "Levitación", 1}};
// `std::nullopt` stands for `"ability": null` in the answer: the slot is known not to have existed
// up to that generation, which is different from an entry that says nothing about the slot.
const PastAbilities NO_SECOND_SLOT_UP_TO_III{3, {{2, std::nullopt}}};
const PastAbilities LEVITATE_UP_TO_VI{6, {LEVITATE_SLOT}};

// Serves the abilities that the answer above refers to, so that a test need only serve the Pokémon
// itself, changed or not, and ask for its record.
class PastGenerationsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The tests that use fetch_served all ask for the same "mr-mime". A record kept from an
        // earlier test could otherwise be given back in place of the answer just served.
        CACHE.clear();
        serve("ability/43/", R"({"effect_entries": [{"effect": "Insonorizar.",
                                                      "language": {"name": "es"}}]})");
        serve("ability/111/", R"({"effect_entries": [{"effect": "Filtra.",
                                                       "language": {"name": "es"}}]})");
        // Of the three abilities only this one has `names`, so Levitate is expected with a Spanish
        // name and Filter with an empty one.
        serve("ability/26/", R"({"names": [{"name": "Levitación", "language": {"name": "es"}}],
            "effect_entries": [{"effect": "Flota.", "language": {"name": "es"}}]})");
    }

    // Parsed anew on each call, so a test can change its copy without touching the next one's. The
    // addresses are put in before parsing, while the answer is still one text.
    static json mime() { return json::parse(with_api(MIME_ANSWER)); }

    // The record of `text` served as the Pokémon's answer, and what was written.
    static std::shared_ptr<const PokemonInfo> fetch_served(const std::string& text,
                                                           std::string* console = nullptr) {
        serve("pokemon/mr-mime/", text);
        ::testing::internal::CaptureStdout();
        // The output is captured around the fetch alone, so what the caller compares with "" is
        // what reading the record wrote and nothing from the test itself.
        auto record = fetch_pokemon_data("mr-mime");
        const std::string written = ::testing::internal::GetCapturedStdout();
        // Without a `console` the captured text is dropped, and the caller then makes no check of
        // what was written.
        if (console != nullptr) {
            *console = written;
        }
        return record;
    }
};

// Follows one good answer all the way: past members read from the Pokémon's answer, then each
// ability described from its own address, today's and past ones alike.
TEST_F(PastGenerationsTest, PastTypesAndAbilitiesAreReadAndThePastAbilitiesDescribed) {
    std::string console;
    const auto record = fetch_served(mime().dump(), &console);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(console, "");
    EXPECT_EQ(record->past_types, (std::vector<PastTypes>{{5, {"psychic"}}}));
    EXPECT_EQ(record->past_abilities,
              (std::vector<PastAbilities>{NO_SECOND_SLOT_UP_TO_III, LEVITATE_UP_TO_VI}));
    // Index 1 is today's second slot. Its `{}` is the Spanish name, empty because the
    // `ability/111/` answer has only an effect.
    EXPECT_EQ(record->abilities_full.at(1), (AbilityInfo{"filter", false, "Filtra.", {}, 2}));
    // Each ability once, today's first, then the past ones in the answer's order.
    EXPECT_EQ(server().request_targets(),
              (std::vector<std::string>{"/api/v2/pokemon/mr-mime/", "/api/v2/ability/43/",
                                        "/api/v2/ability/111/", "/api/v2/ability/26/"}));
}

// One way of spoiling the good answer and what should be left of its two past lists. A case that
// touches only one list expects the other one whole, so damage in one must not spread to the
// other.
struct OddPastCase {
    std::string label;
    std::function<void(json&)> change;  // applied to the answer above
    std::vector<PastTypes> past_types;
    std::vector<PastAbilities> past_abilities;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OddPastCase. Without it a failing case would be printed as the raw bytes of the struct, as a
// std::function has no text of its own.
void PrintTo(const OddPastCase& c, std::ostream* out) {
    *out << c.label;
}

class OddPastTest : public PastGenerationsTest,
                    public ::testing::WithParamInterface<OddPastCase> {};

// One body for all the odd answers: the record must still come, nothing may be written, and
// today's types must be as they were. Only the two past lists differ from case to case.
TEST_P(OddPastTest, LeavesOutWhatCantBeReadAndKeepsTheRecord) {
    json answer = mime();
    GetParam().change(answer);
    std::string console;
    const auto record = fetch_served(answer.dump(), &console);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(console, "");
    EXPECT_EQ(record->types, (std::vector<std::string>{"psychic", "fairy"}));
    EXPECT_EQ(record->past_types, GetParam().past_types);
    EXPECT_EQ(record->past_abilities, GetParam().past_abilities);
}

const std::vector<PastTypes> PSYCHIC_UP_TO_V = {{5, {"psychic"}}};
const std::vector<PastAbilities> BOTH_PAST_ABILITIES = {NO_SECOND_SLOT_UP_TO_III,
                                                        LEVITATE_UP_TO_VI};

// Levitate's slot in the generation VI entry. It returns a reference into `answer`, so a change
// made through it is a change to the text that is served afterwards.
json& first_past_ability(json& answer) {
    return answer["past_abilities"][1]["abilities"][0];
}

// Entries are dropped one by one, but an entry left with nothing to say goes as a whole. In the
// case of the slot given as the text "2", the generation III entry loses its only slot and so is
// not listed at all, while the generation VI entry stays.
INSTANTIATE_TEST_SUITE_P(
    Answers, OddPastTest,
    ::testing::Values(
        OddPastCase{"members missing",
                    [](json& a) {
                        a.erase("past_types");
                        a.erase("past_abilities");
                    },
                    {},
                    {}},
        OddPastCase{"members empty",
                    [](json& a) {
                        a["past_types"] = json::array();
                        a["past_abilities"] = json::array();
                    },
                    {},
                    {}},
        OddPastCase{"members not lists",
                    [](json& a) {
                        // One member is an object and the other a text, and that text is even a
                        // valid generation name: neither may be taken for a list of one.
                        a["past_types"] = json::object();
                        a["past_abilities"] = "generation-v";
                    },
                    {},
                    {}},
        OddPastCase{"unknown generation names",
                    [](json& a) {
                        // "generation-vx" begins with the valid "generation-v", so a reader that
                        // matched only the beginning would wrongly keep the entry as generation V.
                        // "gen-3" has the right number in the wrong form.
                        a["past_types"][0]["generation"]["name"] = "generation-vx";
                        a["past_abilities"][0]["generation"]["name"] = "gen-3";
                    },
                    {},
                    {LEVITATE_UP_TO_VI}},
        OddPastCase{"entries without a generation",
                    [](json& a) {
                        // Covers both ways to lack a generation, the member absent in one entry
                        // and null in the other. Each entry goes, and the untouched generation III
                        // one stays.
                        a["past_types"][0].erase("generation");
                        a["past_abilities"][1]["generation"] = nullptr;
                    },
                    {},
                    {NO_SECOND_SLOT_UP_TO_III}},
        OddPastCase{"entry without types, beside a good one",
                    [](json& a) {
                        // The good entry comes first and the empty one after it, so the expected
                        // list shows that only the entry without types is dropped, not those
                        // around it.
                        a["past_types"].push_back(
                            {{"generation", {{"name", "generation-i"}}}, {"types", json::array()}});
                    },
                    PSYCHIC_UP_TO_V, BOTH_PAST_ABILITIES},
        OddPastCase{"type without a name",
                    [](json& a) { a["past_types"][0]["types"][0]["type"].erase("name"); },
                    {},
                    BOTH_PAST_ABILITIES},
        OddPastCase{"entries of another kind",
                    [](json& a) {
                        // Neither a number nor a bare text is an entry, not even "generation-ii",
                        // which would be a valid name inside one.
                        a["past_types"].push_back(7);
                        a["past_abilities"].push_back("generation-ii");
                    },
                    PSYCHIC_UP_TO_V, BOTH_PAST_ABILITIES},
        OddPastCase{"slot without a number leaves its entry empty",
                    [](json& a) { a["past_abilities"][0]["abilities"][0]["slot"] = "2"; },
                    PSYCHIC_UP_TO_V,
                    {LEVITATE_UP_TO_VI}},
        OddPastCase{"ability without an address",
                    [](json& a) { first_past_ability(a)["ability"].erase("url"); },
                    PSYCHIC_UP_TO_V,
                    {NO_SECOND_SLOT_UP_TO_III}},
        OddPastCase{"repeated slot keeps the first",
                    [](json& a) {
                        // A copy, made before the push_back below, since growing the array may
                        // move its elements and leave a reference into it dangling. The copy keeps
                        // slot 1 and the address and differs only in its name, so the name alone
                        // tells which of the two was kept: Levitate, the first.
                        json again = first_past_ability(a);
                        again["ability"]["name"] = "cursed-body";
                        a["past_abilities"][1]["abilities"].push_back(again);
                    },
                    PSYCHIC_UP_TO_V, BOTH_PAST_ABILITIES}),
    testing::LabelName());

TEST_F(PastGenerationsTest, ARepeatedPastMemberIsLeftOutWhole) {
    // Written as text because a json object cannot hold the same key twice. `substr(1)` drops the
    // opening brace of the dump, so the result starts `{"past_types": [], "` and goes on with the
    // members of the good answer, its own `past_types` among them.
    const std::string text = R"({"past_types": [], )" + mime().dump().substr(1);
    const auto record = fetch_served(text);
    ASSERT_NE(record, nullptr);
    // Taking the last of the two members would give the generation V entry here. The repeated
    // member counts as absent, while `past_abilities`, which comes once, is read as usual.
    EXPECT_TRUE(record->past_types.empty());
    EXPECT_EQ(record->past_abilities, BOTH_PAST_ABILITIES);
}

// --- On the sample's answers ----------------------------------------------------------

class SamplePastTest : public PastGenerationsTest {
protected:
    void SetUp() override {
        VELMORIA_NEEDS_SAMPLE();
        PastGenerationsTest::SetUp();
    }

    // The record of a sample answer, asked for through the service, whose own
    // addresses (relative in the sample) lead to the local server. The moves, most of
    // the answer and not what is tested here, are left out to keep the test quick.
    static std::shared_ptr<const PokemonInfo> record_of(const std::string& number, json answer) {
        answer["moves"] = json::array();
        std::string text = answer.dump();
        // The opening quote is part of what is looked for, so only texts that begin with the
        // relative address are changed, not ones that have it further in.
        const std::string relative = "\"/api/v2/";
        // The search goes on from the place just replaced. That ends as long as api_url() gives a
        // full address: the new text then has the scheme after its quote, not a slash, and is not
        // found again.
        for (auto at = text.find(relative); at != std::string::npos; at = text.find(relative, at)) {
            text.replace(at, relative.size(), "\"" + api_url());
        }
        // Served under the same number that is asked for next, since the service builds the
        // request from the name or number it is given.
        serve("pokemon/" + number + "/", text);
        return fetch_pokemon_data(number);
    }
};

int generation_of(const json& entry) {
    // `value()` throws on a generation name that is not known, so a new name in the sample makes
    // the test fail and is not passed over.
    return generation_number(entry["generation"]["name"].get<std::string>()).value();
}

std::vector<std::string> type_names(const json& types) {
    std::vector<std::string> names;
    for (const json& type : types) {
        // Names are kept in the answer's order, and the comparisons with this list are by order
        // too: a Pokémon's first type must stay first.
        names.push_back(type["type"]["name"]);
    }
    return names;
}

// Slot number -> ability identifier ("" for a slot that did not exist).
std::map<int, std::string> slots_of(const std::vector<AbilityInfo>& abilities) {
    std::map<int, std::string> by_slot;
    for (const AbilityInfo& a : abilities) {
        // A slot with no ability in the list gets no key at all, which is what `contains` asks
        // about below. Keyed by slot, the comparison does not depend on the order of the
        // abilities.
        by_slot[a.slot] = a.name;
    }
    return by_slot;
}

// An entry holds up to and including its generation, so each is checked at that very number, and
// today's values at the one after the last entry. With a single entry for generation 5, the past
// types are expected at 5 and today's at 6.
TEST_F(SamplePastTest, EachEntryHoldsAtItsGenerationAndTodayAfterTheLast) {
    // Pokémon of the sample with each kind of entry: past types (Mr. Mime, Mime Jr.),
    // a past ability (Gengar), slots that did not exist (the others).
    for (const std::string number : {"122", "439", "94", "106", "137", "29", "25", "133"}) {
        const json answer = testing::sample_answer("pokemon/" + number);
        SCOPED_TRACE(answer["name"].get<std::string>());
        const auto record = record_of(number, answer);
        ASSERT_NE(record, nullptr);
        // With no past types `last` stays 0, and today's types are then expected already in
        // generation 1.
        int last = 0;
        for (const json& entry : answer["past_types"]) {
            const int generation = generation_of(entry);
            last = std::max(last, generation);
            EXPECT_EQ(types_in_generation(*record, generation), type_names(entry["types"]));
        }
        EXPECT_EQ(types_in_generation(*record, last + 1), type_names(answer["types"]));
        // Counted afresh, because the types and the abilities of a Pokémon may have changed in
        // different generations.
        last = 0;
        for (const json& entry : answer["past_abilities"]) {
            const int generation = generation_of(entry);
            last = std::max(last, generation);
            const auto by_slot = slots_of(abilities_in_generation(*record, generation));
            // Only the slots named by the entry are compared. The others may still hold today's
            // ability, or that of a later entry, and this entry says nothing about them.
            for (const json& slot : entry["abilities"]) {
                const int at = slot["slot"];
                if (slot["ability"].is_null()) {
                    EXPECT_FALSE(by_slot.contains(at)) << "slot " << at;
                } else {
                    EXPECT_EQ(by_slot.at(at), slot["ability"]["name"]) << "slot " << at;
                }
            }
        }
        std::map<int, std::string> today;
        for (const json& a : answer["abilities"]) {
            today[a["slot"]] = a["ability"]["name"];
        }
        EXPECT_EQ(slots_of(abilities_in_generation(*record, last + 1)), today);
        // Abilities came with generation III, so generation 2 must give none, whatever the entries
        // say.
        EXPECT_TRUE(abilities_in_generation(*record, 2).empty());
    }
}

// What a Pokémon should look like in one generation. The order of `abilities` counts, and a hidden
// one carries " (hidden)" after its name.
struct KnownPastCase {
    std::string number;
    int generation;
    std::vector<std::string> types;
    std::vector<std::string> abilities;
};

void PrintTo(const KnownPastCase& c, std::ostream* out) {
    *out << "#" << c.number << " in generation " << c.generation;
}

class KnownPastTest : public SamplePastTest, public ::testing::WithParamInterface<KnownPastCase> {};

// Checks the whole record made by record_in_generation against values written by hand, where the
// test above compares the separate functions with the sample's own entries.
TEST_P(KnownPastTest, IsWhatTheGamesOfThatGenerationShowed) {
    const KnownPastCase& c = GetParam();
    const auto record = record_of(c.number, testing::sample_answer("pokemon/" + c.number));
    ASSERT_NE(record, nullptr);
    const PokemonInfo then = record_in_generation(*record, c.generation);
    EXPECT_EQ(then.types, c.types);
    std::vector<std::string> abilities;
    // Puts the name and the hidden mark into one text, so that a single comparison covers names,
    // order and hidden slots, as in "technician (hidden)".
    std::transform(
        then.abilities_full.begin(), then.abilities_full.end(), std::back_inserter(abilities),
        [](const AbilityInfo& a) { return a.is_hidden ? a.name + " (hidden)" : a.name; });
    EXPECT_EQ(abilities, c.abilities);
}

// The generations lie on both sides of a change, so being off by one shows: Gengar still has
// Levitate in 6 and has Cursed Body in 7, and has no ability in 2 but one in 3.
INSTANTIATE_TEST_SUITE_P(
    Sample, KnownPastTest,
    ::testing::Values(
        // Mr. Mime became a Fairy in generation VI; its hidden ability came in V.
        KnownPastCase{"122", 5, {"psychic"}, {"soundproof", "filter", "technician (hidden)"}},
        KnownPastCase{
            "122", 6, {"psychic", "fairy"}, {"soundproof", "filter", "technician (hidden)"}},
        KnownPastCase{"122", 3, {"psychic"}, {"soundproof"}},
        // Gengar lost Levitate in generation VII.
        KnownPastCase{"94", 2, {"ghost", "poison"}, {}},
        KnownPastCase{"94", 3, {"ghost", "poison"}, {"levitate"}},
        KnownPastCase{"94", 6, {"ghost", "poison"}, {"levitate"}},
        KnownPastCase{"94", 7, {"ghost", "poison"}, {"cursed-body"}},
        KnownPastCase{"25", 4, {"electric"}, {"static"}},
        KnownPastCase{
            "25", NEWEST_GENERATION, {"electric"}, {"static", "lightning-rod (hidden)"}}));

// --- Base stats -------------------------------------------------------------------------

json stat_entry(const std::string& generation, const json& stats) {
    // Turns an object such as `{"defense": 30}` into the list form of an answer, with one object
    // per stat holding its value and its name.
    json listed = json::array();
    for (const auto& [name, value] : stats.items()) {
        listed.push_back({{"base_stat", value}, {"effort", 0}, {"stat", {{"name", name}}}});
    }
    // The address is that of generation 1 for every entry, even "generation-v". The cases expect 5
    // there, so the number has to come from the name.
    return {{"generation", {{"name", generation}, {"url", "@API@generation/1/"}}},
            {"stats", listed}};
}

// `answer` with Pikachu's past stats: its special in generation I, its defenses up to V.
json with_past_stats(json answer) {
    // Today's defense is 40 and the past one 30, so a value that slipped from one list into the
    // other would be seen.
    answer["stats"] = json::array({{{"base_stat", 40}, {"stat", {{"name", "defense"}}}}});
    answer["past_stats"] =
        json::array({stat_entry("generation-i", {{"special", 50}}),
                     stat_entry("generation-v", {{"defense", 30}, {"special-defense", 40}})});
    return answer;
}

const PastStats SPECIAL_UP_TO_I{1, {{"special", 50}}};
// The stats are compared in order, so they stand here as in the answer: defense, then
// special-defense.
const PastStats DEFENSES_UP_TO_V{5, {{"defense", 30}, {"special-defense", 40}}};

struct PastStatsCase {
    std::string label;
    std::function<void(json&)> change;  // applied to with_past_stats(mime())
    std::vector<PastStats> past_stats;
};

void PrintTo(const PastStatsCase& c, std::ostream* out) {
    *out << c.label;
}

class PastStatsTest : public PastGenerationsTest,
                      public ::testing::WithParamInterface<PastStatsCase> {};

// Today's stats must come out the same in every case, as must the past types: a spoiled
// `past_stats` may cost its own entries and nothing else.
TEST_P(PastStatsTest, LeavesOutWhatCantBeReadAndKeepsTheRecord) {
    json answer = with_past_stats(mime());
    GetParam().change(answer);
    std::string console;
    const auto record = fetch_served(answer.dump(), &console);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(console, "");
    EXPECT_EQ(record->stats, (StatMap{{"defense", 40}}));
    EXPECT_EQ(record->past_stats, GetParam().past_stats);
    // The other past members are read as ever.
    EXPECT_EQ(record->past_types, (std::vector<PastTypes>{{5, {"psychic"}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PastStatsTest,
    ::testing::Values(
        PastStatsCase{"as_given", [](json&) {}, {SPECIAL_UP_TO_I, DEFENSES_UP_TO_V}},
        PastStatsCase{"member missing", [](json& a) { a.erase("past_stats"); }, {}},
        PastStatsCase{"member null", [](json& a) { a["past_stats"] = nullptr; }, {}},
        PastStatsCase{"member not a list", [](json& a) { a["past_stats"] = json::object(); }, {}},
        PastStatsCase{"unknown generation",
                      [](json& a) { a["past_stats"][0]["generation"]["name"] = "generation-0"; },
                      {DEFENSES_UP_TO_V}},
        PastStatsCase{"entry without a generation",
                      [](json& a) { a["past_stats"][1].erase("generation"); },
                      {SPECIAL_UP_TO_I}},
        PastStatsCase{"entry without stats",
                      [](json& a) { a["past_stats"][0]["stats"] = json::array(); },
                      {DEFENSES_UP_TO_V}},
        PastStatsCase{"stats not a list",
                      [](json& a) { a["past_stats"][0]["stats"] = "special"; },
                      {DEFENSES_UP_TO_V}},
        PastStatsCase{"stat without a name leaves its entry out",
                      [](json& a) { a["past_stats"][1]["stats"][0]["stat"].erase("name"); },
                      {SPECIAL_UP_TO_I}},
        PastStatsCase{"stat with an empty name",
                      [](json& a) { a["past_stats"][1]["stats"][1]["stat"]["name"] = ""; },
                      {SPECIAL_UP_TO_I}},
        PastStatsCase{"value not a whole number",
                      [](json& a) { a["past_stats"][1]["stats"][0]["base_stat"] = 30.5; },
                      {SPECIAL_UP_TO_I}},
        PastStatsCase{"value null",
                      [](json& a) { a["past_stats"][0]["stats"][0]["base_stat"] = nullptr; },
                      {DEFENSES_UP_TO_V}},
        PastStatsCase{"entries of another kind",
                      [](json& a) {
                          a["past_stats"].push_back(5);
                          a["past_stats"].push_back(json::array());
                      },
                      {SPECIAL_UP_TO_I, DEFENSES_UP_TO_V}},
        PastStatsCase{"stat named twice keeps its place and its last value",
                      [](json& a) {
                          // The entry now lists defense 30, special-defense 40 and defense 33. The
                          // expected result has defense still first but with 33: the place of the
                          // first and the value of the last. This is unlike a repeated ability
                          // slot, where the first is kept whole.
                          a["past_stats"][1]["stats"].push_back(
                              {{"base_stat", 33}, {"stat", {{"name", "defense"}}}});
                      },
                      {SPECIAL_UP_TO_I, {5, {{"defense", 33}, {"special-defense", 40}}}}}),
    testing::LabelName());

TEST_F(PastGenerationsTest, ARepeatedPastStatsMemberIsLeftOutWhole) {
    // The same doubling as for `past_types`: the opening brace is cut off and a first, empty
    // `past_stats` is put before the good one.
    const std::string text = R"({"past_stats": [], )" + with_past_stats(mime()).dump().substr(1);
    const auto record = fetch_served(text);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->past_stats.empty());
}

// Every entry of the sample's answers read as it stands, in the answer's order.
TEST_F(SamplePastTest, PastStatsAreTheSamplesEntries) {
    for (const std::string number : {"25", "26", "1", "94", "242", "199", "133", "474"}) {
        const json answer = testing::sample_answer("pokemon/" + number);
        SCOPED_TRACE(answer["name"].get<std::string>());
        const auto record = record_of(number, answer);
        ASSERT_NE(record, nullptr);
        std::vector<PastStats> expected;
        // A Pokémon without the member is expected to have an empty list, hence the default.
        // Indexing a const json by a missing key would not be allowed.
        for (const json& entry : answer.value("past_stats", json::array())) {
            PastStats past{generation_of(entry), {}};
            for (const json& stat : entry["stats"]) {
                past.stats.emplace_back(stat["stat"]["name"], stat["base_stat"]);
            }
            expected.push_back(past);
        }
        EXPECT_EQ(record->past_stats, expected);
    }
}

}  // namespace
}  // namespace velmoria::past_generations_cases
