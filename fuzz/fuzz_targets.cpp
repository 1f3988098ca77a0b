// libFuzzer entry points for every function that shapes the service's JSON and for the
// names cache reader, each over the text as simdjson reads it. Each fuzz program links
// this file with the definition of VELMORIA_FUZZ_TARGET_NAME that picks its target; a
// failure is anything but a clean result or a std::exception.
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/flavor_text.h"
#include "service/json_reading.h"
#include "service/move_details.h"
#include "service/pokemon_list.h"
#include "service/pokemon_record.h"
#include "service/type_members.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Defined by each fuzz program (see CMakeLists.txt).
extern const char* const VELMORIA_FUZZ_TARGET_NAME;

namespace {

using namespace velmoria;

void shape(std::string_view text) {
    const std::string_view target = VELMORIA_FUZZ_TARGET_NAME;
    if (target == "name_cache") {
        (void)parse_name_cache(text);
        return;
    }
    if (target == "pokemon_record") {
        (void)shape_pokemon_answer(text, [](const std::string& url) {
            return AbilityText{url, url, {}};
        });
        return;
    }
    const JsonDocument document(text);
    const JsonValue answer = document.root();
    if (target == "name_listing") {
        (void)shape_name_listing(answer);
    } else if (target == "ability_desc") {
        (void)select_ability_text(answer);
    } else if (target == "flavor_text") {
        (void)get_flavor_text_entry(answer);
    } else if (target == "pokemon_species") {
        (void)shape_species(answer);
    } else if (target == "evolution_chain") {
        (void)shape_evolution_chain(answer);
    } else if (target == "encounters") {
        (void)shape_encounters(answer);
    } else if (target == "move_details") {
        (void)shape_move_details(answer);
    } else if (target == "type_members") {
        (void)shape_type_members(answer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        shape(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        // A refused answer is a correct outcome.
    }
    return 0;
}
