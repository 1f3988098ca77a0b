// Runs every look-up of the data client over a list of Pokémon and prints what came
// back, one block per Pokémon, then totals and the anomalies it noticed (empty texts,
// unsorted moves, failed look-ups, fixed texts). For trying the shaping against real
// answers, not for tests.
//
//   velmoria_data_client_probe BASE_URL (NAMES_FILE | NAME...) [--brief | --full]
//
// BASE_URL is the host that serves "api/v2/..." and the sprite collection, ending in
// "/". NAMES_FILE is a JSON file holding an array of names or an object whose keys are
// names (and whose values may be numbers, which are then searched too). --full prints
// every text whole, each stage's parent and the whole name list (fetched, then read back
// from the names cache file in the current directory): output to compare two versions of
// the data client with.
#include "net/http_client.h"
#include "rules/type_chart.h"
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/flavor_text.h"
#include "service/json_reading.h"
#include "service/move_details.h"
#include "service/pokemon_list.h"
#include "service/pokemon_record.h"
#include "service/type_members.h"
#include "settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace velmoria;

// One Pokémon to probe. A number, when known, is searched as well and compared with the record
// found by name.
struct Query {
    std::string name;
    std::string number;  // empty when unknown
};

// Sums over the whole run, filled by probe_one and the checks it calls. Moves and abilities are
// counted per Pokémon, so one that two Pokémon share counts twice, while a type without members
// counts once per run.
struct Totals {
    int pokemon = 0;
    int not_found = 0;
    int without_sprite = 0;
    int moves = 0;
    int move_failures = 0;
    int abilities = 0;
    int species_failures = 0;
    int chains = 0;
    int chain_failures = 0;
    int stages = 0;
    int encounter_failures = 0;
    int places = 0;
    int type_failures = 0;
    std::map<std::string, int> fixed_texts;  // fixed text -> times seen
    std::vector<std::string> anomalies;
};

// Compares whole texts, so a longer text that merely contains one of these does not count.
bool is_fixed(const std::string& text) {
    return text == NO_DESCRIPTION || text == DESCRIPTION_UNAVAILABLE ||
           text == ABILITY_INFO_UNAVAILABLE;
}

// Notes what is odd about one text shown to the user. The tests are independent, so one text can
// add several anomalies. The fixed texts are also tallied per sighting: the same ability met on
// two Pokémon adds two.
void note_text(Totals& totals, const std::string& where, const std::string& text) {
    if (text.empty()) {
        totals.anomalies.push_back(where + ": empty text");
    }
    if (is_fixed(text)) {
        ++totals.fixed_texts[text];
        totals.anomalies.push_back(where + ": fixed text \"" + text + "\"");
    }
    if (text.find_first_of("\n\f") != std::string::npos) {
        totals.anomalies.push_back(where + ": line break left in text");
    }
}

// Set while main reads the arguments, before the first look-up, and not changed afterwards.
bool full_texts = false;  // --full

// `length` counts bytes, not characters, and the three dots come on top of it.
std::string shortened(const std::string& text, std::size_t length = 70) {
    if (full_texts || text.size() <= length) {
        return text;
    }
    std::size_t cut = length;
    // Bytes of the form 10xxxxxx continue a character. If a two-byte "é" sits at bytes 69 and 70,
    // a cut at 70 would split it, so the cut steps back to 69 and leaves the letter out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;  // never cut a UTF-8 sequence
    }
    return text.substr(0, cut) + "...";
}

// Throws when the file cannot be read or holds neither an array nor an object, which main turns
// into exit code 2. The names are copied into strings, because the document ends with this
// function.
std::vector<Query> read_names(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const JsonDocument document(content);
    const JsonValue names = document.root();
    std::vector<Query> queries;
    if (names.is_array()) {
        for (const JsonValue name : as_array(names)) {
            queries.push_back({std::string(as_text(name)), ""});
        }
        return queries;
    }
    if (!names.is_object()) {
        throw std::runtime_error(path + " holds neither an array nor an object");
    }
    // The unchecked access is allowed because is_object() has just been tested.
    const simdjson::dom::object entries = names.get_object().value_unsafe();
    for (const auto [name, number] : entries) {
        // Stays empty for a value that is neither text nor a number, and then the search by number
        // is left out. A number such as 25 becomes the text "25".
        std::string number_text;
        if (number.is_string()) {
            number_text = as_text(number);
        } else if (number.is_number()) {
            number_text = simdjson::to_string(number);
        }
        queries.push_back({std::string(name), number_text});
    }
    return queries;
}

// Checks what can be judged from the record alone, without another look-up. Findings go into
// `totals` as anomalies and do not stop the probe.
void check_record(const PokemonInfo& record, Totals& totals) {
    const std::string& who = record.name;
    // The comparison is strict, so several moves learned at the same level pass.
    if (!std::is_sorted(
            record.moves.begin(), record.moves.end(),
            [](const LevelUpMove& a, const LevelUpMove& b) { return a.level < b.level; })) {
        totals.anomalies.push_back(who + ": moves not sorted by level");
    }
    std::set<std::string> move_names;
    for (const LevelUpMove& move : record.moves) {
        // insert() reports false for a name already in the set, so a move listed three times gives
        // two anomalies.
        if (!move_names.insert(move.name).second) {
            totals.anomalies.push_back(who + ": move listed twice: " + move.name);
        }
    }
    if (record.types.empty() || record.types.size() > 2) {
        totals.anomalies.push_back(who + ": " + std::to_string(record.types.size()) + " types");
    }
    if (record.stats.size() != 6) {
        totals.anomalies.push_back(who + ": " + std::to_string(record.stats.size()) + " stats");
    }
    if (record.abilities_full.empty()) {
        totals.anomalies.push_back(who + ": no abilities");
    }
    for (const AbilityInfo& ability : record.abilities_full) {
        note_text(totals, who + " ability " + ability.name, ability.description.spain);
    }
}

// Runs the look-ups for one Pokémon in the order they depend on each other: the record first,
// since it gives the addresses of the species and the moves, then the species, which gives the
// chain's. Apart from a missing record, a failed look-up is noted and the rest goes on.
// `type_members` is shared by all calls, so a type is asked for once per run.
void probe_one(const Query& query, bool brief, Totals& totals,
               std::map<std::string, std::vector<std::string>>& type_members) {
    ++totals.pokemon;
    const auto started = std::chrono::steady_clock::now();
    const auto record = fetch_pokemon_data(query.name);
    // Everything below reads from the record, so without one there is nothing more to probe.
    if (record == nullptr) {
        ++totals.not_found;
        totals.anomalies.push_back(query.name + ": no record");
        std::cout << query.name << ": NO RECORD\n";
        return;
    }
    if (!query.number.empty()) {
        const auto by_number = fetch_pokemon_data(query.number);
        // Compares the whole records, so a difference in any field they compare by shows up, not
        // just another id.
        if (by_number == nullptr || *by_number != *record) {
            totals.anomalies.push_back(query.name + ": the number " + query.number +
                                       " gives another record");
        }
    }
    // Compared as text: a listed "025" does not match the id 25.
    if (std::to_string(record->id) != query.number && !query.number.empty()) {
        totals.anomalies.push_back(query.name + ": id " + std::to_string(record->id) +
                                   " but listed as " + query.number);
    }
    check_record(*record, totals);
    totals.moves += static_cast<int>(record->moves.size());
    totals.abilities += static_cast<int>(record->abilities_full.size());
    if (!record->sprite_url) {
        ++totals.without_sprite;
    }

    std::cout << record->name << " #" << record->id << " [";
    for (std::size_t i = 0; i < record->types.size(); ++i) {
        std::cout << (i > 0 ? " " : "") << record->types[i];
    }
    std::cout << "] sprite: "
              << (record->sprite_url ? (full_texts ? *record->sprite_url : "yes") : "null")
              << ", stats: " << record->stats.size() << ", level-up moves: " << record->moves.size()
              << "\n";
    std::cout << "  stats:";
    for (const auto& [stat, value] : record->stats) {
        std::cout << " " << stat << "=" << value;
    }
    std::cout << "\n";
    for (const AbilityInfo& ability : record->abilities_full) {
        std::cout << "  ability " << ability.name << (ability.is_hidden ? " (hidden)" : "") << ": "
                  << shortened(ability.description.spain) << "\n";
    }
    if (!brief) {
        std::cout << "  moves:";
        for (const LevelUpMove& move : record->moves) {
            std::cout << " " << move.name << "@" << move.level;
            if (full_texts) {
                std::cout << "=" << move.url;
            }
        }
        std::cout << "\n";
    }

    if (full_texts) {
        std::cout << "  species: " << record->species_url << "\n";
    }
    std::cout << "  weaknesses:";
    for (const TypeMultiplier& weakness : get_weaknesses(record->types)) {
        std::cout << " " << weakness.type << "x" << weakness.multiplier;
    }
    std::cout << "\n";

    const SpeciesInfo species = fetch_species_info(record->species_url);
    // A missing entry text is what marks the whole species look-up as failed.
    if (!species.entry_text) {
        ++totals.species_failures;
        totals.anomalies.push_back(record->name + ": species look-up failed");
    } else {
        note_text(totals, record->name + " entry", species.entry_text->spain);
        std::cout << "  entry: " << shortened(species.entry_text->spain) << "\n";
    }
    if (species.chain_url) {
        ++totals.chains;
        const auto stages = fetch_evolution_chain(*species.chain_url);
        // An empty list counts as a failed look-up, as the species did name a chain. The chain was
        // already counted above, so failures are a part of `chains`.
        if (stages.empty()) {
            ++totals.chain_failures;
            totals.anomalies.push_back(record->name + ": evolution chain failed");
        }
        totals.stages += static_cast<int>(stages.size());
        std::cout << "  chain:";
        for (const EvolutionStage& stage : stages) {
            std::cout << " " << stage.name << "#" << stage.id;
            if (full_texts) {
                std::cout << "<" << stage.parent;
            }
            if (!stage.conditions.empty()) {
                std::cout << "(" << stage.conditions.size() << " ways)";
            }
            // all_of is true for an empty text, so emptiness needs its own test.
            if (stage.id.empty() || !std::all_of(stage.id.begin(), stage.id.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; })) {
                totals.anomalies.push_back(record->name + ": stage id \"" + stage.id + "\"");
            }
            // The picture is fetched for its status alone, once per stage, and again when another
            // Pokémon of the same chain is probed. An exception from here leaves probe_one, so the
            // places, moves and types of this Pokémon are then not looked at.
            const auto picture = http_get(stage.sprite_url, 3);
            if (picture.status != 200) {
                totals.anomalies.push_back(record->name + ": stage picture " + stage.sprite_url +
                                           " answered " + std::to_string(picture.status));
            }
        }
        std::cout << "\n";
    } else if (species.entry_text) {
        // Printed only when the species look-up worked, since after a failed one a missing chain
        // says nothing about the Pokémon.
        std::cout << "  chain: none\n";
    }

    const auto places = fetch_pokemon_location_data(record->id);
    // No value means the look-up failed. An empty list is a good answer and prints as 0 places.
    if (!places) {
        ++totals.encounter_failures;
        totals.anomalies.push_back(record->name + ": encounters failed");
    } else {
        totals.places += static_cast<int>(places->size());
        std::cout << "  places: " << places->size();
        // With --brief the first two places are named, while the number printed before them still
        // covers them all.
        for (std::size_t i = 0; i < places->size() && (!brief || i < 2); ++i) {
            std::cout << (i == 0 ? " " : "; ") << (*places)[i].first << " (";
            for (std::size_t j = 0; j < (*places)[i].second.size(); ++j) {
                std::cout << (j > 0 ? ", " : "") << (*places)[i].second[j].name;
            }
            std::cout << ")";
        }
        std::cout << "\n";
    }

    // Kept apart from the totals because the closing line needs the failures of this Pokémon
    // alone.
    int move_failures = 0;
    for (const LevelUpMove& move : record->moves) {
        // Looked up under --brief too, which leaves out the printing but not the checks.
        const auto details = fetch_move_details_data(move.url);
        if (!details) {
            ++move_failures;
            totals.anomalies.push_back(record->name + ": move " + move.name + " failed");
            continue;
        }
        note_text(totals, "move " + move.name, details->description.spain);
        // The record and the move's own answer each give a name, and the two should agree.
        if (details->name != move.name) {
            totals.anomalies.push_back("move " + move.name + ": details name differs");
        }
        if (!brief) {
            std::cout << "  move " << move.name << ": " << details->type << "/"
                      << details->damage_class << " power "
                      << (details->power ? std::to_string(*details->power) : "-") << " accuracy "
                      << (details->accuracy ? std::to_string(*details->accuracy) : "-") << " pp "
                      << (details->pp ? std::to_string(*details->pp) : "-") << ": "
                      << shortened(details->description.spain, 50) << "\n";
        }
    }
    totals.move_failures += move_failures;

    for (const std::string& type : record->types) {
        if (!type_members.contains(type)) {
            // An empty result is stored as well, so a type that failed is neither asked for again
            // nor counted twice.
            type_members[type] = fetch_type_data(type);
            if (type_members[type].empty()) {
                ++totals.type_failures;
                totals.anomalies.push_back("type " + type + ": no members");
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Each move fails at most once, so the subtraction cannot go below zero: 60 moves with 2
    // failures print as 58/60. The seconds include the picture requests and the printing.
    std::cout << "  (" << record->moves.size() - static_cast<std::size_t>(move_failures) << "/"
              << record->moves.size() << " move details, " << seconds << " s)\n";
}

}  // namespace

// Returns 2 for wrong usage or a names file that cannot be read, and 0 once the probing has run,
// however many anomalies it found. The result is in the printed text, not in the exit code.
int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BASE_URL (NAMES_FILE | NAME...) [--brief | --full]\n",
                     argv[0]);
        return 2;
    }
    std::string base = argv[1];
    // The slash is added when missing, because "api/v2/" is joined on directly below.
    if (!base.ends_with('/')) {
        base += '/';
    }
    // Both addresses must be set before the first look-up.
    POKEAPI_BASE_URL = base + "api/v2/";
    SPRITE_BASE_URL = base;

    bool brief = false;
    std::vector<Query> queries;
    try {
        // Options, files and names may come in any order and be mixed. --brief and --full can be
        // given together: one drops lines, the other keeps the remaining texts whole.
        for (int i = 2; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--brief") {
                brief = true;
            } else if (argument == "--full") {
                full_texts = true;
            } else if (argument.ends_with(".json")) {
                // The ending ".json" alone decides that an argument is a file. Its names join the
                // queue at this place, so the output follows the order of the arguments.
                const auto from_file = read_names(argument);
                queries.insert(queries.end(), from_file.begin(), from_file.end());
            } else {
                queries.push_back({argument, ""});
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 2;
    }

    Totals totals;
    std::map<std::string, std::vector<std::string>> type_members;
    const auto started = std::chrono::steady_clock::now();
    for (const Query& query : queries) {
        // Caught per Pokémon, so a throw costs the rest of one block and not the run. What it had
        // counted until then stays in the totals.
        try {
            probe_one(query, brief, totals, type_members);
        } catch (const std::exception& failure) {
            // Only the probe's own picture requests may throw; the look-ups never do.
            totals.anomalies.push_back(query.name + ": probe failure: " + failure.what());
        }
    }
    // Taken before the name list is fetched, so it covers the probing of the Pokémon alone.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (full_texts) {
        // The second call reads back the cache file that the first one wrote.
        for (const char* source : {"fetched", "from the cache file"}) {
            const std::vector<std::string> names = fetch_pokemon_list();
            std::cout << "\n== names " << source << " (" << names.size() << ")\n";
            for (const std::string& name : names) {
                std::cout << name << "\n";
            }
        }
    }
    std::cout << "\n== types\n";
    // The map keeps the types in alphabetical order, whichever Pokémon brought them in first,
    // which helps when two outputs are compared.
    for (const auto& [type, names] : type_members) {
        std::cout << type << ":";
        for (const auto& name : names) {
            std::cout << " " << name;
        }
        std::cout << "\n";
    }
    std::cout << "\n== totals\n"
              << "Pokémon: " << totals.pokemon << " (no record: " << totals.not_found
              << ", without picture: " << totals.without_sprite << ")\n"
              << "abilities: " << totals.abilities << ", level-up moves: " << totals.moves
              << " (details failed: " << totals.move_failures << ")\n"
              << "species failed: " << totals.species_failures << ", chains: " << totals.chains
              << " (failed: " << totals.chain_failures << ", stages: " << totals.stages << ")\n"
              << "encounters failed: " << totals.encounter_failures << ", places: " << totals.places
              << ", types without members: " << totals.type_failures << "\n";
    for (const auto& [text, count] : totals.fixed_texts) {
        std::cout << "fixed text \"" << text << "\": " << count << "\n";
    }
    const HttpCounters& http = http_counters();
    std::cout << "requests: " << http.requests << ", new connections: " << http.new_connections
              << ", " << http.seconds_in_requests << " s in requests, " << seconds << " s in all\n";
    std::cout << "\n== anomalies (" << totals.anomalies.size() << ")\n";
    // In the order they were noted, so those of one Pokémon stand together.
    for (const auto& anomaly : totals.anomalies) {
        std::cout << anomaly << "\n";
    }
    return 0;
}
