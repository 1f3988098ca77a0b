/*
 * Invented Pokémon become JSON and PNG answers here, and a local HTTP server hands them out by
 * path. Data flows one way: large_pokemon_answer makes the record, search_answers adds what the
 * record and its chain point to, and BenchServer::add stores the lot for the request handler.
 * search_paths, search_waves and level_move_paths produce no answers; they name the paths to ask
 * for, so their numbers and spellings must match those used by the generators. The handler runs on
 * worker threads and shares the answer and connection tables with add and take_connection_count
 * under one mutex.
 */
#include "bench_fixtures.h"

#include "rules/type_chart.h"

#include <zlib.h>

#include <QBuffer>
#include <QImage>

#include <cstdint>

namespace velmoria::bench {
namespace {

using nlohmann::json;

// A braced list of pairs that each start with a string becomes a JSON object, so this yields one
// object with the keys name and url, the form in which the answers refer to one another.
json named(const std::string& name, const std::string& url) {
    return {{"name", name}, {"url", url}};
}

// Draws a filled square over the middle half of each side: at 96 pixels, x and y run from 24 to 71
// and the rest stays transparent. The colours follow a regular pattern, so the file compresses far
// better than artwork_png's.
std::string png(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = size / 4; y < 3 * size / 4; ++y) {
        for (int x = size / 4; x < 3 * size / 4; ++x) {
            image.setPixel(x, y, qRgba(200, (x * 7) % 255, (y * 5) % 255, 255));
        }
    }
    // The buffer writes straight into this byte array, so the PNG is encoded in memory without a
    // temporary file. The array must outlive the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace

std::string artwork_png(int size) {
    // Like the official artwork: a figure of many shades on a transparent ground, which
    // compresses as poorly (about 170 KB at 475 px: real ones are 100 - 250 KB).
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and the loop below skips those outside the circle,
    // so without this fill they would be arbitrary.
    image.fill(Qt::transparent);
    std::uint32_t noise = 12345;
    const int centre = size / 2;
    const int radius = size * 2 / 5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Compares squared distances, which needs no square root. At 475 pixels the centre is
            // 237 and the radius 190.
            if ((x - centre) * (x - centre) + (y - centre) * (y - centre) > radius * radius) {
                continue;
            }
            // A linear congruential generator that relies on unsigned wrap-around. The seed is
            // fixed, so a given size has the same pixels on every run and timings stay comparable.
            // The grain comes from the high bits because the low bits of such a generator repeat
            // after few steps; it ranges from 0 to 31, which puts red between 150 and 181.
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>((noise >> 24) & 0x1f);
            image.setPixel(x, y,
                           qRgba(150 + grain, (x * 3 + grain) % 255, (y * 2 + grain) % 255, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

namespace {

// Compresses the whole input in a single deflate call. That works because the output is sized
// beforehand to zlib's upper bound, so Z_FINISH has room to complete. The input length must fit
// zlib's unsigned int.
std::string gzip(const std::string& data) {
    z_stream stream{};
    // Adding 16 to the window bits selects a gzip header and trailer instead of zlib's own,
    // matching the Content-Encoding the server sends. The bound is asked for after this call so
    // that it takes these settings into account.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    // zlib's input pointer is not const by default, hence the cast; deflate just reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts off the unused part of the bound, which would otherwise be sent as zero bytes after the
    // gzip data.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

json flavor(const std::string& text, const std::string& language) {
    return {
        {"flavor_text", text}, {"language", named(language, "")}, {"version", named("red", "")}};
}

// The version groups the generated answers name, ordered as numbered.
constexpr int VERSION_GROUPS = 18;

}  // namespace

// Builds the fixed part of the record first, then appends moves until the text reaches the target.
// A target smaller than the fixed part gives a record with no moves. Records whose move numbers
// overlap share the answers for those moves, while a different first_move gives other addresses.
std::string large_pokemon_answer(const std::string& base, const std::string& name, int id,
                                 std::size_t target_bytes, int first_move) {
    const std::string api = base + "api/v2/";
    static const char* methods[] = {"level-up", "machine", "egg", "tutor"};
    json sprites = {{"front_default", base + "sprites/pokemon/" + std::to_string(id) + ".png"},
                    {"back_default", base + "sprites/pokemon/back/" + std::to_string(id) + ".png"},
                    {"front_shiny", nullptr},
                    {"other",
                     {{"official-artwork",
                       {{"front_default", base + "sprites/pokemon/other/official-artwork/" +
                                              std::to_string(id) + ".png"},
                        {"front_shiny", nullptr}}}}}};
    // Lists are written with json::array because a plain braced list whose elements all look like
    // string-led pairs would be read as an object.
    json record = {
        {"abilities", json::array({{{"ability", named("ability-a", api + "ability/1/")},
                                    {"is_hidden", false},
                                    {"slot", 1}},
                                   {{"ability", named("ability-b", api + "ability/2/")},
                                    {"is_hidden", true},
                                    {"slot", 3}}})},
        {"base_experience", 64},
        {"height", 7},
        {"id", id},
        {"is_default", true},
        {"location_area_encounters", api + "pokemon/" + std::to_string(id) + "/encounters"},
        {"name", name},
        {"order", id},
        {"species", named(name, api + "pokemon-species/" + std::to_string(id) + "/")},
        {"sprites", sprites},
        {"stats", json::array()},
        {"types", json::array({{{"slot", 1}, {"type", named("grass", api + "type/12/")}},
                               {{"slot", 2}, {"type", named("poison", api + "type/4/")}}})},
        {"weight", 69},
        {"moves", json::array()}};
    for (const char* stat :
         {"hp", "attack", "defense", "special-attack", "special-defense", "speed"}) {
        record["stats"].push_back(
            {{"base_stat", 60}, {"effort", 0}, {"stat", named(stat, api + "stat/1/")}});
    }
    // The length is kept as a running sum, since dumping the growing record for every move would
    // take quadratic time. Each move adds its own text and one byte for the comma; the first needs
    // no comma, so the sum can be one byte too high.
    std::size_t size = record.dump().size();
    for (int move = first_move; size < target_bytes; ++move) {
        json details = json::array();
        for (int group = 0; group < VERSION_GROUPS; ++group) {
            // The method shifts by one with each move and each group. In the last group, 17, the
            // sum divides by four for moves 3, 7, 11 and so on, so one move in four is learned by
            // level there, and level_move_paths picks exactly those. Move 3 gets level (9 + 17) %
            // 100 = 26.
            const char* method = methods[(move + group) % 4];
            details.push_back(
                {{"level_learned_at", (move * 3 + group) % 100},
                 {"move_learn_method", named(method, api + "move-learn-method/1/")},
                 {"order", nullptr},
                 {"version_group", named("version-group-" + std::to_string(group),
                                         api + "version-group/" + std::to_string(group) + "/")}});
        }
        json entry = {{"move", named("move-number-" + std::to_string(move),
                                     api + "move/" + std::to_string(move) + "/")},
                      {"version_group_details", details}};
        size += entry.dump().size() + 1;
        record["moves"].push_back(std::move(entry));
    }
    return record.dump();
}

// The keys are bare paths without the host, because the server looks answers up that way, while
// the addresses inside the bodies carry the full base. Changing a path here means changing it in
// search_paths too.
std::map<std::string, Answer> search_answers(const std::string& base, const std::string& name,
                                             int id, std::size_t record_bytes, int first_move) {
    const std::string api = base + "api/v2/";
    const std::string sid = std::to_string(id);
    std::map<std::string, Answer> answers = version_group_answers(base);
    answers["/api/v2/pokemon/" + name + "/"] = {
        large_pokemon_answer(base, name, id, record_bytes, first_move)};
    // The moves are read back from the finished record, so each move it names gets an answer,
    // however many the target size produced. merge leaves keys that are already present untouched.
    answers.merge(move_answers(answers["/api/v2/pokemon/" + name + "/"].body));
    const json effects = {
        {"effect_entries",
         json::array({{{"effect", "Sube el ataque."}, {"language", named("es", "")}}})},
        {"flavor_text_entries", json::array({flavor("Texto.", "es")})}};
    answers["/api/v2/ability/1/"] = {effects.dump()};
    answers["/api/v2/ability/2/"] = {effects.dump()};
    // Made on the first call and kept for the process, as drawing and encoding the large picture
    // is slow and its content does not depend on the Pokémon.
    static const std::string picture = png(96);
    static const std::string artwork = artwork_png(475);
    answers["/sprites/pokemon/" + sid + ".png"] = {picture, "image/png"};
    answers["/sprites/pokemon/other/official-artwork/" + sid + ".png"] = {artwork, "image/png"};
    json entries = json::array();
    for (const char* language : {"ja", "en", "fr", "de", "es"}) {
        entries.push_back(flavor("Una semilla extraña\nfue plantada en su lomo.", language));
    }
    answers["/api/v2/pokemon-species/" + sid + "/"] = {json{
        {"flavor_text_entries", entries},
        {"evolution_chain",
         {{"url", api + "evolution-chain/" + sid + "/"}}}}.dump()};
    // Builds one stage of the chain with its later stages nested inside, so the chain below is put
    // together from the innermost call outwards.
    auto node = [&](const std::string& species, int number, json details, json next) {
        return json{
            {"species", named(species, api + "pokemon-species/" + std::to_string(number) + "/")},
            {"evolution_details", std::move(details)},
            {"evolves_to", std::move(next)}};
    };
    const json level = json::array({{{"min_level", 16}, {"trigger", named("level-up", "")}}});
    // Three species numbers are set aside for each id, so the chains of different Pokémon do not
    // share stage pictures: id 7 takes 1021 to 1023 and id 8 starts at 1024. search_paths repeats
    // this formula and must stay equal to it.
    const int first = 1000 + id * 3;
    const json chain = node(
        name, first, json::array(),
        json::array({node(name + "-two", first + 1, level,
                          json::array({node(name + "-three", first + 2, level, json::array())}))}));
    answers["/api/v2/evolution-chain/" + sid + "/"] = {json{{"chain", chain}}.dump()};
    for (int stage = first; stage < first + 3; ++stage) {
        answers["/PokeAPI/sprites/master/sprites/pokemon/" + std::to_string(stage) + ".png"] = {
            picture, "image/png"};
        answers["/PokeAPI/sprites/master/sprites/pokemon/other/official-artwork/" +
                std::to_string(stage) + ".png"] = {artwork, "image/png"};
    }
    json encounters = json::array();
    for (int area = 0; area < 12; ++area) {
        json versions = json::array();
        for (const char* version : {"red", "blue", "yellow", "firered", "leafgreen"}) {
            versions.push_back({{"version", named(version, "")}, {"max_chance", 10}});
        }
        encounters.push_back(
            {{"location_area", named("route-" + std::to_string(area) + "-area", "")},
             {"version_details", versions}});
    }
    answers["/api/v2/pokemon/" + sid + "/encounters"] = {encounters.dump()};
    // Every type, each with a hundred members, for the suggested counters.
    for (const std::string_view type_name : ALL_TYPES) {
        // Copied from a string_view into a string because the concatenations below need one.
        const std::string type(type_name);
        json members = json::array();
        for (int member = 1; member <= 100; ++member) {
            const std::string number = std::to_string(member);
            // The type is part of the member's name, so names differ between types, while the
            // numbers 1 to 100 in the addresses repeat for each type.
            members.push_back(
                {{"pokemon", named(type + "-mon-" + number, api + "pokemon/" + number + "/")},
                 {"slot", 1}});
        }
        answers["/api/v2/type/" + type + "/"] = {json{{"name", type}, {"pokemon", members}}.dump()};
    }
    return answers;
}

// The same relative path forms both the address in the listing and the key of the answer, so
// following a listed address finds its answer. The order is the number plus one, which makes group
// 17 the newest, as level_move_paths assumes.
std::map<std::string, Answer> version_group_answers(const std::string& base) {
    const std::string api = base + "api/v2/";
    std::map<std::string, Answer> answers;
    json listing = json::array();
    for (int group = 0; group < VERSION_GROUPS; ++group) {
        const std::string path = "version-group/" + std::to_string(group) + "/";
        listing.push_back(named("version-group-" + std::to_string(group), api + path));
        answers["/api/v2/" + path] = {json{{"name", "version-group-" + std::to_string(group)},
                                           {"order", group + 1},
                                           {"generation", named("generation-ix", "")},
                                           {"versions", json::array({named("red", "")})}}
                                          .dump()};
    }
    answers["/api/v2/version-group/"] = {json{{"results", listing}}.dump()};
    return answers;
}

// Apart from its name, a move's answer is the same whichever record mentions it, so the path is
// enough as a key for the kept answers. That store is shared by all calls without a lock, so calls
// must not overlap.
std::map<std::string, Answer> move_answers(const std::string& record_answer) {
    // The generated Pokémon share their moves: each answer is made once.
    static std::map<std::string, Answer> made;
    std::map<std::string, Answer> answers;
    const json record = json::parse(record_answer);
    for (const json& entry : record["moves"]) {
        const std::string url = entry["move"]["url"];
        // Drops the host, so any base works. An address without this marker would make substr
        // throw.
        const std::string path = url.substr(url.find("/api/v2/"));
        if (const auto known = made.find(path); known != made.end()) {
            answers[path] = known->second;
            continue;
        }
        json learned_by = json::array();
        // At about 70 bytes each, these 500 entries make up most of the answer's size.
        for (int pokemon = 1; pokemon <= 500; ++pokemon) {
            learned_by.push_back(
                named("pokemon-" + std::to_string(pokemon),
                      "https://pokeapi.co/api/v2/pokemon/" + std::to_string(pokemon) + "/"));
        }
        json texts = json::array();
        // Eighteen groups in two languages give 36 texts per move. Each is the common text object
        // with its version group added afterwards.
        for (int group = 0; group < VERSION_GROUPS; ++group) {
            for (const char* language : {"es", "en"}) {
                json text = flavor("Un ataque que puede dejar al objetivo paralizado.", language);
                text["version_group"] = named("version-group-" + std::to_string(group), "");
                texts.push_back(text);
            }
        }
        answers[path] = {json{
            {"name", entry["move"]["name"]},
            {"names", json::array({{{"name", "Movimiento"}, {"language", named("es", "")}}})},
            {"accuracy", 100},
            {"power", 90},
            {"pp", 15},
            {"priority", 0},
            {"type", named("electric", "")},
            {"damage_class", named("special", "")},
            {"flavor_text_entries", texts},
            {"learned_by_pokemon",
             learned_by}}.dump()};
        made[path] = answers[path];
    }
    return answers;
}

std::vector<std::string> level_move_paths(const std::string& record_answer) {
    const std::string newest = "version-group-" + std::to_string(VERSION_GROUPS - 1);
    std::vector<std::string> paths;
    const json record = json::parse(record_answer);
    for (const json& entry : record["moves"]) {
        for (const json& way : entry["version_group_details"]) {
            if (way["version_group"]["name"] == newest &&
                way["move_learn_method"]["name"] == "level-up") {
                const std::string url = entry["move"]["url"];
                paths.push_back(url.substr(url.find("/api/v2/")));
                // One match is enough: going on could list the same move twice if it had several
                // level entries in that group.
                break;
            }
        }
    }
    return paths;
}

// The order is part of the contract, because search_waves picks entries by position. The small
// sprite and the moves have answers on the server but are not in this list.
std::vector<std::string> search_paths(const std::string& name, int id) {
    const std::string sid = std::to_string(id);
    const int first = 1000 + id * 3;
    std::vector<std::string> paths = {
        "/api/v2/pokemon/" + name + "/", "/api/v2/ability/1/", "/api/v2/ability/2/",
        "/sprites/pokemon/other/official-artwork/" + sid + ".png",
        // The counters of a grass and poison Pokémon, as every
        // search_answers Pokémon is: its first two weaknesses.
        "/api/v2/type/psychic/", "/api/v2/type/ice/", "/api/v2/pokemon-species/" + sid + "/",
        "/api/v2/evolution-chain/" + sid + "/"};
    for (int stage = first; stage < first + 3; ++stage) {
        paths.push_back("/PokeAPI/sprites/master/sprites/pokemon/other/official-artwork/" +
                        std::to_string(stage) + ".png");
    }
    paths.push_back("/api/v2/pokemon/" + sid + "/encounters");
    return paths;
}

std::vector<std::vector<std::string>> search_waves(const std::string& name, int id) {
    const std::vector<std::string> paths = search_paths(name, id);
    // search_paths: record, two abilities, picture, two counter types, species, chain,
    // three stage pictures, encounters.
    return {{paths[0]},
            {paths[1], paths[2], paths[3], paths[4], paths[5], paths[6], paths[11]},
            {paths[7]},
            {paths[8], paths[9], paths[10]}};
}

// Once the constructor returns, the server is accepting requests and base() gives its final
// address. Answers may be added before or during traffic; until then a path gets a 404.
BenchServer::BenchServer(std::chrono::milliseconds latency) : latency_(latency) {
    // Without this, small packets could be held back to be joined with later ones, which would add
    // delays to the measured times.
    server_.set_tcp_nodelay(true);
    // A kept-alive connection holds a worker for its whole life: enough workers for the
    // connections of a search and of both floors at once.
    server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // The library closes a connection after this many requests. A high limit keeps it from forcing
    // reconnects in the middle of a run, each of which would cost an extra wait.
    server_.set_keep_alive_max_count(100000);
    // An idle connection is dropped after two seconds, which gives its worker back to the pool.
    server_.set_keep_alive_timeout(2);
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // The query is cut off before the lookup, so "/a/?limit=5" finds the answer for "/a/".
        // With no question mark, find returns npos and the whole target is kept.
        const std::string path = request.target.substr(0, request.target.find('?'));
        bool new_connection = false;
        Answer answer;
        std::string gzipped;
        bool found = false;
        {
            // The answer is copied out so that the lock is released before the sleep. Held any
            // longer, it would make parallel requests wait one after another and spoil the latency
            // being simulated.
            std::lock_guard lock(mutex_);
            connections_.insert(request.remote_port);
            // insert reports whether the client's port was new. This set is not emptied by
            // take_connection_count, so a connection that stays open across two counts does not
            // pay the handshake wait again.
            new_connection = all_connections_.insert(request.remote_port).second;
            const auto it = answers_.find(path);
            if (it != answers_.end()) {
                answer = it->second;
                found = true;
                if (const auto packed = gzipped_.find(path); packed != gzipped_.end()) {
                    gzipped = packed->second;
                }
            }
        }
        const bool accepts_gzip =
            request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
        if (!accepts_gzip) {
            // One request without gzip settles this for the server's lifetime, as nothing sets it
            // back to true.
            all_gzip_ = false;
        }
        // A stand-in for network distance: each answer waits, and the first answer on
        // a new connection waits once more (the handshake).
        if (latency_.count() > 0) {
            // With a latency of 20 ms, the first answer on a connection takes 40 ms and later ones
            // 20 ms. Unknown paths wait as well, since the 404 is sent after this point.
            std::this_thread::sleep_for(new_connection ? 2 * latency_ : latency_);
        }
        if (!found) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        // The real hosts' caching field: only a client with a disk cache makes use of it.
        response.set_header("Cache-Control", "public, max-age=86400");
        // Compressed once in advance, as a service's cache would hold it; the content
        // type keeps the server library from compressing it again.
        if (accepts_gzip && !gzipped.empty()) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(gzipped, answer.content_type.c_str());
        } else {
            response.set_content(answer.body, answer.content_type.c_str());
        }
    });
    // The system picks a free port, so several servers can run side by side. Binding happens here
    // and not in the thread, so that the port is known before base() can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Stopping must come first: it makes the listening call return, without which join would wait
// forever. The join is needed because destroying a running std::thread ends the program.
BenchServer::~BenchServer() {
    server_.stop();
    thread_.join();
}

// An answer for a path already present replaces the old one. Compression is done here, once for
// each added JSON answer, so its cost does not fall into the measured request times. Pictures are
// left out because PNG data is already compressed.
void BenchServer::add(const std::map<std::string, Answer>& answers) {
    std::lock_guard lock(mutex_);
    for (const auto& [path, answer] : answers) {
        answers_[path] = answer;
        if (answer.content_type.starts_with("application/json")) {
            gzipped_[path] = gzip(answer.body);
        }
    }
}

// Reading and clearing happen under one lock, so no connection is lost between two counts. A
// connection that stays open is counted again as soon as it sends another request.
std::size_t BenchServer::take_connection_count() {
    std::lock_guard lock(mutex_);
    const std::size_t count = connections_.size();
    connections_.clear();
    return count;
}

std::string names_cache(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        // Starting at 100000 gives every name six digits for up to 900000 names, so they are
        // equally long and their alphabetical order is their numeric order.
        names.push_back("pokemon-name-" + std::to_string(100000 + i));
    }
    return json(names).dump(2);
}

}  // namespace velmoria::bench
