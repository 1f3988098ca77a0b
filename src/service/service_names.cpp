/*
 * Turns the service's answers into names, asking for the addresses one after another; an answer
 * that can't be used becomes an empty SpanishText, which the fetch loop then drops.
 */
#include "service/service_names.h"

#include "net/http_client.h"
#include "service/flavor_text.h"
#include "service/lookup.h"

namespace velmoria {

NameBook fetch_names(const std::vector<std::string>& urls) {
    NameBook names;
    for (const std::string& url : urls) {
        const SpanishText name = names_in_answer(answer_or_none(url, NAME_TIMEOUT_SECONDS));
        // A name in one variant is enough for an entry.
        if (!name.spain.empty() || !name.latin_america.empty()) {
            names.emplace(url, name);
        }
    }
    return names;
}

SpanishText names_in_answer(const std::optional<HttpResponse>& answer) {
    return read_answer<SpanishText>(answer, StatusRule::below_400, names_of)
        .value_or(SpanishText{});
}

SpanishText names_in_answer(const HttpResponse& answer) {
    return names_in_answer(std::optional<HttpResponse>(answer));
}

}  // namespace velmoria
