// The player's Spanish: the two variants the service writes (`es` for Spain, `es-419`
// for Latin America), the languages tried for each (the variant, the other one, then
// English), and a text kept in both, so that switching needs no new request. A text
// taken from the service's entries may keep where it came from (TextSources), so that the
// page can name a game or a language other than the one it shows.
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

// Where a text in one variant was taken from: the game of its entry (the identifier of
// a version or of a version group, as the entries name them; empty when the entry names
// none, or for a fixed text) and whether it is English, for want of a Spanish one.
struct TextSource {
    std::string game;
    bool english = false;

    friend bool operator==(const TextSource&, const TextSource&) = default;
};

// A text in one variant, with where it was taken from.
struct ChosenText {
    std::string text;
    TextSource source;

    friend bool operator==(const ChosenText&, const ChosenText&) = default;
};

// Where a SpanishText was taken from, in each variant.
struct TextSources {
    TextSource spain;
    TextSource latin_america;

    const TextSource& in(SpanishVariant variant) const {
        return variant == SpanishVariant::spain ? spain : latin_america;
    }

    friend bool operator==(const TextSources&, const TextSources&) = default;
};

// A text in each variant with where each was taken from.
struct SourcedText {
    SpanishText text;
    TextSources sources;

    friend bool operator==(const SourcedText&, const SourcedText&) = default;
};

}  // namespace velmoria
