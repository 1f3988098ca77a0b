// The names of the resources that a page shows by name but whose answers hold nothing
// else it needs: the items, locations and moves of evolution conditions and the
// versions of capture places, each fetched from its own address. A name that could
// not be had is simply missing; the page then writes the identifier.
#pragma once

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/records.h"

#include <string>
#include <vector>

namespace velmoria {

// The names of the resources at `urls` (their `names` lists), by address. A request
// that fails in any way, or an answer without names, gives no entry. Never throws.
NameBook fetch_names(const std::vector<std::string>& urls);

// The names of one such answer, taken as fetch_names takes them: none for a status
// from 400 on or a body that is no JSON. Never throws.
SpanishText names_in_answer(const HttpResponse& answer);
// The same for a request's answer, absent when it had none: no names.
SpanishText names_in_answer(const std::optional<HttpResponse>& answer);

}  // namespace velmoria
