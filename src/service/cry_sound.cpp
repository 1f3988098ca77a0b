/*
 * Handles the two ends of fetching a cry: one function picks the address out of the Pokémon's
 * JSON, the other sorts the response into an outcome. The caller makes the request in between.
 */
#include "service/cry_sound.h"

#include <string_view>
#include <utility>

namespace velmoria {
namespace {

// Every Ogg file begins with the capture pattern of its first page.
constexpr std::string_view OGG_CAPTURE_PATTERN = "OggS";

std::optional<std::string> text_member(JsonValue object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    try {
        const std::optional<JsonValue> value = find_member(object, key);
        if (!value || !value->is_string() || as_text(*value).empty()) {
            return std::nullopt;
        }
        return std::string(as_text(*value));
    } catch (const JsonShapeError&) {
        return std::nullopt;  // held twice
    }
}

}  // namespace

std::optional<std::string> shape_cry_url(JsonValue answer) {
    std::optional<JsonValue> cries;
    try {
        cries = find_member(answer, "cries");
    } catch (const JsonShapeError&) {
        return std::nullopt;
    }
    if (!cries) {
        return std::nullopt;
    }
    std::optional<std::string> url = text_member(*cries, "latest");
    // A `latest` that is empty, not text or held twice counts as missing, so `legacy` still gets
    // its turn.
    return url ? url : text_member(*cries, "legacy");
}

CryAnswer cry_in(const std::optional<HttpResponse>& answer) {
    if (!answer || answer->status != 200) {
        return CryAnswer{};
    }
    // Checked after the status, so a 404 is `failed` whatever its body. Only the first four bytes
    // are compared, and an empty body is `broken`.
    if (!std::string_view(answer->body).starts_with(OGG_CAPTURE_PATTERN)) {
        return CryAnswer{.outcome = CryOutcome::broken, .sound = {}};
    }
    return CryAnswer{.outcome = CryOutcome::sound, .sound = answer->body};
}

}  // namespace velmoria
