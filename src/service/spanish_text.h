// The player's Spanish: the two variants the service writes (`es` for Spain, `es-419`
// for Latin America), the languages tried for each (the variant, the other one, then
// English), and a text kept in both, so that switching needs no new request.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace velmoria {

enum class SpanishVariant { spain, latin_america };

// The service's language codes tried for `variant`, in order: the variant, the other
// one, English.
inline std::array<std::string_view, 3> languages_for(SpanishVariant variant) {
    if (variant == SpanishVariant::spain) {
        return {"es", "es-419", "en"};
    }
    return {"es-419", "es", "en"};
}

// A text in each variant. A text the same in both converts from one string.
struct SpanishText {
    std::string spain;
    std::string latin_america;

    SpanishText() = default;
    SpanishText(std::string both) : spain(both), latin_america(std::move(both)) {}
    SpanishText(std::string in_spain, std::string in_latin_america)
        : spain(std::move(in_spain)), latin_america(std::move(in_latin_america)) {}
    SpanishText(const char* both) : SpanishText(std::string(both)) {}

    const std::string& in(SpanishVariant variant) const {
        return variant == SpanishVariant::spain ? spain : latin_america;
    }

    friend bool operator==(const SpanishText&, const SpanishText&) = default;
};

}  // namespace velmoria
