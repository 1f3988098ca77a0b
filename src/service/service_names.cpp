#include "service/service_names.h"

#include "net/http_client.h"
#include "service/flavor_text.h"
#include "service/lookup.h"

namespace velmoria {

NameBook fetch_names(const std::vector<std::string>& urls) {
    NameBook names;
    for (const std::string& url : urls) {
        const std::optional<SpanishText> name =
            fetch_shaped<SpanishText>(url, NAME_TIMEOUT_SECONDS, StatusRule::below_400, names_of);
        if (name && !(name->spain.empty() && name->latin_america.empty())) {
            names.emplace(url, *name);
        }
    }
    return names;
}

SpanishText names_in_answer(const HttpResponse& answer) {
    if (answer.status >= 400) {
        return {};
    }
    try {
        return names_of(JsonDocument(answer.body).root());
    } catch (const std::exception&) {
        return {};
    }
}

void start_name_requests(const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        start_http_get(url, NAME_TIMEOUT_SECONDS);
    }
}

}  // namespace velmoria
