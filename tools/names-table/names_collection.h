// What the names table is made from: every species, type, move, ability, version, item
// and location that the service lists, each read from its own answer. The listings are
// asked first, then every listed answer at once through the request engine; the whole
// collection waits in an event loop of its own, for the tool that writes the table.
#pragma once

#include "service/json_reading.h"
#include "service/names_table.h"
#include "service/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// The service's path of each kind's listing and answers ("pokemon-species" for
// NameKind::species).
std::string_view kind_path(NameKind kind);

// The address of the listing of every entry of `kind` on one page, at `base_url` (the
// service's address, ending in "api/v2/").
std::string names_listing_url(const std::string& base_url, NameKind kind);

// A listing's entries, in its order; throws when it is no listing or when it goes on
// over another page (a table made from it would lack entries).
std::vector<ServiceRef> shape_whole_listing(JsonValue answer);

// One entry's answer as the table keeps it: its `name` as identifier, its `id`, and
// from `names` the first `es`, `es-419` and `en` name (each empty when the answer has
// none). Throws on a bad shape or a number that is not above zero.
TableName shape_table_name(NameKind kind, JsonValue answer);

// `url` as an absolute address, read relative to `base_url` (listings may give paths).
std::string absolute_url(const std::string& base_url, const std::string& url);

// Every entry of every kind at `base_url`: by kind in NameKind's order, each kind in
// its listing's order. The entries are whole only when `failures` is empty: each
// listing or answer that could not be had or read (no answer, a status from 400 on, a
// body of the wrong shape, an empty listing) adds a line there saying which and why.
struct NamesCollection {
    std::vector<TableName> entries;
    std::vector<std::string> failures;
};

// Asks for everything and runs an event loop until every answer is in. Needs the
// application object (QCoreApplication) to exist; each request may take
// `timeout_seconds`, bypasses the disk cache and never throws.
NamesCollection collect_names(const std::string& base_url, int timeout_seconds = 30);

}  // namespace velmoria
