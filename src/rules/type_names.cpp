/*
 * Turns type and damage class identifiers into Spanish display text by searching two compile-time
 * tables from the top. An identifier with no row goes to `capitalised`, so neither lookup has a
 * failure result. The tables are constant and no other state is shared, so calls can come in any
 * order.
 */
#include "rules/type_names.h"

#include "service/text_rules.h"

#include <algorithm>
#include <array>

namespace velmoria {
namespace {

struct TypeName {
    std::string_view type;
    std::string_view spain;
    std::string_view latin_america;
};

// The size must follow the rows: one row too many doesn't compile, while one too few leaves an
// entry of empty views, which an empty `type` would then match.
constexpr std::array<TypeName, 20> TYPE_NAMES = {{
    {"normal", "Normal", "Normal"},
    {"fire", "Fuego", "Fuego"},
    {"water", "Agua", "Agua"},
    {"electric", "Eléctrico", "Eléctrico"},
    {"grass", "Planta", "Planta"},
    {"ice", "Hielo", "Hielo"},
    {"fighting", "Lucha", "Pelea"},
    {"poison", "Veneno", "Veneno"},
    {"ground", "Tierra", "Tierra"},
    {"flying", "Volador", "Volador"},
    {"psychic", "Psíquico", "Psíquico"},
    {"bug", "Bicho", "Insecto"},
    {"rock", "Roca", "Roca"},
    {"ghost", "Fantasma", "Fantasma"},
    {"dragon", "Dragón", "Dragón"},
    {"dark", "Siniestro", "Siniestro"},
    {"steel", "Acero", "Acero"},
    {"fairy", "Hada", "Hada"},
    {"stellar", "Astral", "Astral"},
    {"unknown", "???", "???"},
}};

struct DamageClassName {
    std::string_view damage_class;
    std::string_view name;
};

constexpr std::array<DamageClassName, 3> DAMAGE_CLASS_NAMES = {{
    {"physical", "Físico"},
    {"special", "Especial"},
    {"status", "Estado"},
}};

}  // namespace

std::string type_name(std::string_view type, SpanishVariant variant) {
    // The match is exact, case included: "fire" finds "Fuego", while "Fire" finds no row and takes
    // the fallback.
    const auto* found = std::find_if(TYPE_NAMES.begin(), TYPE_NAMES.end(),
                                     [type](const TypeName& entry) { return entry.type == type; });
    if (found == TYPE_NAMES.end()) {
        return capitalised(type);
    }
    // Any variant other than `spain` gets the Latin American column.
    return std::string(variant == SpanishVariant::spain ? found->spain : found->latin_america);
}

std::string damage_class_name(std::string_view damage_class) {
    const auto* found = std::find_if(DAMAGE_CLASS_NAMES.begin(), DAMAGE_CLASS_NAMES.end(),
                                     [damage_class](const DamageClassName& entry) {
                                         return entry.damage_class == damage_class;
                                     });
    return found == DAMAGE_CLASS_NAMES.end() ? capitalised(damage_class) : std::string(found->name);
}

}  // namespace velmoria
