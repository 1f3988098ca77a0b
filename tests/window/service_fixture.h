// Small hand-written service answers for window tests: two Pokémon with everything a
// full search asks for (record, abilities, picture, species, chain, stage pictures,
// encounters, moves), served by the fake server with its own address inside.
#pragma once

#include "fake_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace velmoria {
// Fixtures write their answers with nlohmann's values.
using nlohmann::json;
}  // namespace velmoria

namespace velmoria::testing {

inline std::string png_bytes(int width, int height, QColor colour = Qt::red) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

inline void answer_json(FakeServer& server, const std::string& path, const json& body,
                        int status = 200) {
    server.answer(path, Reply{.status = status, .body = body.dump()});
}

inline void answer_png(FakeServer& server, const std::string& path, int width, int height) {
    server.answer(path, Reply{.body = png_bytes(width, height), .content_type = "image/png"});
}

inline json level_up(const FakeServer& server, const std::string& name, int id, int level) {
    return {
        {"move", {{"name", name}, {"url", server.url("api/v2/move/" + std::to_string(id) + "/")}}},
        {"version_group_details", json::array({{{"level_learned_at", level},
                                                {"move_learn_method", {{"name", "level-up"}}},
                                                {"version_group", {{"name", "red-blue"}}}}})}};
}

inline json stat(const std::string& name, int value) {
    return {{"base_stat", value}, {"effort", 0}, {"stat", {{"name", name}}}};
}

inline json entry(const std::string& text, const std::string& language,
                  const std::string& member = "flavor_text") {
    return {{member, text}, {"language", {{"name", language}}}};
}

inline json chain_node(const FakeServer& server, const std::string& name, int id,
                       const json& details, const json& evolves_to = json::array()) {
    return {{"species",
             {{"name", name},
              {"url", server.url("api/v2/pokemon-species/" + std::to_string(id) + "/")}}},
            {"evolution_details", details},
            {"evolves_to", evolves_to}};
}

inline json level_details(int level) {
    return json::array({{{"min_level", level}, {"trigger", {{"name", "level-up"}}}}});
}

// A stage's first picture source, the official artwork of its species number; its
// sprite is the fallback.
inline std::string stage_picture_path(int id, bool shiny = false) {
    return std::string("/PokeAPI/sprites/master/sprites/pokemon/other/official-artwork/") +
           (shiny ? "shiny/" : "") + std::to_string(id) + ".png";
}
inline std::string stage_sprite_path(int id, bool shiny = false) {
    return std::string("/PokeAPI/sprites/master/sprites/pokemon/") + (shiny ? "shiny/" : "") +
           std::to_string(id) + ".png";
}

// Bulbasaur: grass/poison, one ability and one hidden ability, six stats, three
// level-up moves (two at level 1 in answer order; each move served, two with Spanish
// names) and one machine move, a chain of
// three stages (the last by an item, whose names are served), two capture places (one
// without versions; two of the versions have names served).
inline json bulbasaur_record(const FakeServer& server) {
    return {
        {"id", 1},
        {"name", "bulbasaur"},
        {"types", json::array({{{"slot", 1}, {"type", {{"name", "grass"}}}},
                               {{"slot", 2}, {"type", {{"name", "poison"}}}}})},
        {"sprites", {{"front_default", server.url("sprites/pokemon/1.png")}}},
        {"stats",
         json::array({stat("hp", 45), stat("attack", 49), stat("defense", 49),
                      stat("special-attack", 65), stat("special-defense", 65), stat("speed", 45)})},
        {"abilities",
         json::array(
             {{{"ability", {{"name", "overgrow"}, {"url", server.url("api/v2/ability/65/")}}},
               {"is_hidden", false}},
              {{"ability", {{"name", "chlorophyll"}, {"url", server.url("api/v2/ability/34/")}}},
               {"is_hidden", true}}})},
        {"moves",
         json::array({level_up(server, "razor-leaf", 75, 27),
                      level_up(server, "tackle", 33, 1),
                      level_up(server, "growl", 45, 1),
                      {{"move", {{"name", "swords-dance"}, {"url", server.url("api/v2/move/14/")}}},
                       {"version_group_details",
                        json::array({{{"level_learned_at", 0},
                                      {"move_learn_method", {{"name", "machine"}}}}})}}})},
        {"species", {{"name", "bulbasaur"}, {"url", server.url("api/v2/pokemon-species/1/")}}}};
}

inline void serve_bulbasaur(FakeServer& server) {
    answer_json(server, "/api/v2/pokemon/bulbasaur/", bulbasaur_record(server));
    answer_json(
        server, "/api/v2/ability/65/",
        {{"effect_entries", json::array({entry("Powers up Grass moves.", "en", "effect")})}});
    answer_json(
        server, "/api/v2/ability/34/",
        {{"effect_entries", json::array()},
         {"flavor_text_entries", json::array({entry("Sube la velocidad\ncon sol.", "es")})}});
    answer_png(server, "/sprites/pokemon/1.png", 96, 96);
    answer_json(
        server, "/api/v2/pokemon-species/1/",
        {{"flavor_text_entries",
          json::array({entry("A seed.", "en"), entry("Lleva una semilla\fen el lomo.", "es")})},
         {"evolution_chain", {{"url", server.url("api/v2/evolution-chain/1/")}}}});
    answer_json(server, "/api/v2/evolution-chain/1/",
                {{"chain",
                  chain_node(server, "bulbasaur", 1, json::array(),
                             json::array({chain_node(
                                 server, "ivysaur", 2, level_details(16),
                                 json::array({chain_node(
                                     server, "venusaur", 3,
                                     json::array({{{"item",
                                                    {{"name", "leaf-stone"},
                                                     {"url", server.url("api/v2/item/85/")}}},
                                                   {"trigger", {{"name", "use-item"}}}}}))}))}))}});
    answer_json(
        server, "/api/v2/item/85/",
        {{"names", json::array({{{"name", "Leaf Stone"}, {"language", {{"name", "en"}}}},
                                {{"name", "Piedra Hoja"}, {"language", {{"name", "es"}}}}})}});
    for (int id : {1, 2, 3}) {
        answer_png(server, stage_picture_path(id), 96, 96);
    }
    answer_json(
        server, "/api/v2/pokemon/1/encounters",
        json::array(
            {{{"location_area", {{"name", "santalune-forest-area"}}},
              {"version_details",
               json::array(
                   {{{"version", {{"name", "red"}, {"url", server.url("api/v2/version/1/")}}}},
                    {{"version", {{"name", "blue"}, {"url", server.url("api/v2/version/2/")}}}}})}},
             {{"location_area", {{"name", "cerulean-cave-1f"}}},
              {"version_details", json::array()}},
             {{"location_area", {{"name", "santalune-forest-area"}}},
              {"version_details", json::array({{{"version", {{"name", "lets-go-pikachu"}}}}})}}}));
    // The locations, where the capture places find their Spanish names (as the names
    // table has them too): Santalune Forest has one, Cerulean Cave only its English one.
    answer_json(
        server, "/api/v2/location/",
        {{"count", 3},
         {"results",
          json::array(
              {{{"name", "santalune-forest"}, {"url", server.url("api/v2/location/593/")}},
               {{"name", "pallet"}, {"url", server.url("api/v2/location/9/")}},
               {{"name", "cerulean-cave"}, {"url", server.url("api/v2/location/147/")}}})}});
    answer_json(server, "/api/v2/location/593/",
                {{"name", "santalune-forest"},
                 {"names",
                  json::array({{{"name", "Santalune Forest"}, {"language", {{"name", "en"}}}},
                               {{"name", "Bosque de Novarte"}, {"language", {{"name", "es"}}}}})}});
    answer_json(
        server, "/api/v2/location/147/",
        {{"name", "cerulean-cave"},
         {"names", json::array({{{"name", "Cerulean Cave"}, {"language", {{"name", "en"}}}}})}});
    answer_json(server, "/api/v2/version/1/",
                {{"names", json::array({{{"name", "Red"}, {"language", {{"name", "en"}}}},
                                        {{"name", "Rojo"}, {"language", {{"name", "es"}}}},
                                        {{"name", "Rojo"}, {"language", {{"name", "es-419"}}}}})}});
    answer_json(server, "/api/v2/version/2/",
                {{"names", json::array({{{"name", "Blue"}, {"language", {{"name", "en"}}}},
                                        {{"name", "Azul"}, {"language", {{"name", "es"}}}}})}});
    answer_json(server, "/api/v2/move/75/",
                {{"name", "razor-leaf"},
                 {"accuracy", 95},
                 {"power", 55},
                 {"pp", 25},
                 {"type", {{"name", "grass"}}},
                 {"damage_class", {{"name", "physical"}}},
                 {"flavor_text_entries", json::array({entry("Hojas afiladas.", "es")})}});
    for (const auto& [id, name, spanish, type, power] :
         {std::tuple{33, "tackle", "Placaje", "normal", json(40)},
          std::tuple{45, "growl", "Gruñido", "normal", json(nullptr)}}) {
        answer_json(server, "/api/v2/move/" + std::to_string(id) + "/",
                    {{"name", name},
                     {"names", json::array({{{"name", spanish}, {"language", {{"name", "es"}}}}})},
                     {"accuracy", 100},
                     {"power", power},
                     {"pp", power.is_null() ? 40 : 35},
                     {"type", {{"name", type}}},
                     {"damage_class", {{"name", power.is_null() ? "status" : "physical"}}}});
    }
}

// The request targets of a full, uncached bulbasaur search, in order. The names of the
// evolution's item, of the capture places' versions and of their locations come from the
// names table: none is asked for.
inline std::vector<std::string> bulbasaur_search_targets() {
    // The two type look-ups feed the suggested counters of the first two weaknesses.
    return {
        "/api/v2/pokemon/bulbasaur/", "/api/v2/ability/65/",        "/api/v2/ability/34/",
        "/sprites/pokemon/1.png",     "/api/v2/type/psychic/",      "/api/v2/type/ice/",
        "/api/v2/pokemon-species/1/", "/api/v2/evolution-chain/1/", stage_picture_path(1),
        stage_picture_path(2),        stage_picture_path(3),        "/api/v2/pokemon/1/encounters",
        "/api/v2/move/33/",           "/api/v2/move/45/",           "/api/v2/move/75/"};
}

// For each request of a full bulbasaur search, the request whose answer gives its
// address (the encounters' address is made from the number in the record, the type
// look-ups' from its types).
inline std::map<std::string, std::string> bulbasaur_request_sources() {
    const std::string record = "/api/v2/pokemon/bulbasaur/";
    const std::string species = "/api/v2/pokemon-species/1/";
    const std::string chain = "/api/v2/evolution-chain/1/";
    return {{"/api/v2/ability/65/", record},
            {"/api/v2/ability/34/", record},
            {"/sprites/pokemon/1.png", record},
            {species, record},
            {"/api/v2/pokemon/1/encounters", record},
            {"/api/v2/type/psychic/", record},
            {"/api/v2/type/ice/", record},
            {chain, species},
            {stage_picture_path(1), chain},
            {stage_picture_path(2), chain},
            {stage_picture_path(3), chain},
            {"/api/v2/item/85/", chain},
            {"/api/v2/version/1/", "/api/v2/pokemon/1/encounters"},
            {"/api/v2/version/2/", "/api/v2/pokemon/1/encounters"},
            {"/api/v2/location/", "/api/v2/pokemon/1/encounters"},
            {"/api/v2/location/593/", "/api/v2/location/"},
            {"/api/v2/location/147/", "/api/v2/location/"},
            {"/api/v2/move/33/", record},
            {"/api/v2/move/45/", record},
            {"/api/v2/move/75/", record}};
}

// Pikachu: one type, one ability, a single-stage chain, no capture places.
inline void serve_pikachu(FakeServer& server) {
    answer_json(
        server, "/api/v2/pokemon/pikachu/",
        {{"id", 25},
         {"name", "pikachu"},
         {"types", json::array({{{"slot", 1}, {"type", {{"name", "electric"}}}}})},
         {"sprites", {{"front_default", nullptr}}},
         {"stats", json::array({stat("hp", 35), stat("speed", 90)})},
         {"abilities",
          json::array({{{"ability", {{"name", "static"}, {"url", server.url("api/v2/ability/9/")}}},
                        {"is_hidden", false}}})},
         {"moves", json::array({level_up(server, "thunder-shock", 84, 1)})},
         {"species", {{"url", server.url("api/v2/pokemon-species/25/")}}}});
    answer_json(server, "/api/v2/ability/9/",
                {{"effect_entries", json::array({entry("Puede paralizar.", "es", "effect")})}});
    answer_json(server, "/api/v2/pokemon-species/25/",
                {{"flavor_text_entries", json::array({entry("Ratón eléctrico.", "es")})},
                 {"evolution_chain", {{"url", server.url("api/v2/evolution-chain/10/")}}}});
    answer_json(server, "/api/v2/evolution-chain/10/",
                {{"chain", chain_node(server, "pikachu", 25, json::array())}});
    answer_png(server, stage_picture_path(25), 96, 96);
    answer_json(server, "/api/v2/pokemon/25/encounters", json::array());
}

// The request targets of a full, uncached pikachu search (no head picture), in order.
inline std::vector<std::string> pikachu_search_targets() {
    return {"/api/v2/pokemon/pikachu/",      "/api/v2/ability/9/",
            "/api/v2/type/ground/",          "/api/v2/pokemon-species/25/",
            "/api/v2/evolution-chain/10/",   stage_picture_path(25),
            "/api/v2/pokemon/25/encounters", "/api/v2/move/84/"};
}

// The Pokémon answer of serve_plain_pokemon: no ability, picture or move.
inline json plain_pokemon_answer(FakeServer& server, const std::string& name, int id,
                                 const std::vector<std::string>& types,
                                 const std::string& species_path) {
    json type_list = json::array();
    for (const std::string& type : types) {
        type_list.push_back({{"slot", type_list.size() + 1}, {"type", {{"name", type}}}});
    }
    return {{"id", id},
            {"name", name},
            {"types", type_list},
            {"sprites", {{"front_default", nullptr}}},
            {"stats", json::array({stat("hp", 50)})},
            {"abilities", json::array()},
            {"moves", json::array()},
            {"species", {{"name", name}, {"url", server.url(species_path)}}}};
}

// A Pokémon with only what a search needs: one type or two, no ability, no picture,
// no move, an empty capture list. Its species `species_id` answers with the chain at
// `chain_url` (none when empty) and, when given, the list of `varieties`.
inline void serve_plain_pokemon(FakeServer& server, const std::string& name, int id,
                                const std::vector<std::string>& types, int species_id,
                                const std::string& chain_url = "", const json& varieties = json()) {
    const std::string species_path = "api/v2/pokemon-species/" + std::to_string(species_id) + "/";
    answer_json(server, "/api/v2/pokemon/" + name + "/",
                plain_pokemon_answer(server, name, id, types, species_path));
    json species = {{"flavor_text_entries", json::array({entry("Texto.", "es")})},
                    {"evolution_chain", {{"url", chain_url.empty() ? json() : json(chain_url)}}}};
    if (!varieties.is_null()) {
        species["varieties"] = varieties;
    }
    answer_json(server, "/" + species_path, species);
    answer_json(server, "/api/v2/pokemon/" + std::to_string(id) + "/encounters", json::array());
}

// A type answer listing `names` as its Pokémon.
inline void answer_type(FakeServer& server, const std::string& type,
                        const std::vector<std::string>& names) {
    json members = json::array();
    for (const std::string& name : names) {
        members.push_back(
            {{"pokemon", {{"name", name}, {"url", server.url("api/v2/pokemon/0/")}}}, {"slot", 1}});
    }
    answer_json(server, "/api/v2/type/" + type + "/", {{"name", type}, {"pokemon", members}});
}

}  // namespace velmoria::testing
