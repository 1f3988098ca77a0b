/*
 * Builds the rows of the names table out of the service's JSON answers. A Collector asks for one
 * listing per kind, and each listing that arrives asks for its own entries, so the number of
 * requests grows while the event loop runs. Rows are stored by kind and by place in the listing,
 * so the order in which answers arrive does not show in the result. Two counters, of requests
 * asked and requests reported, decide when the loop ends. Answers that fail become lines of text
 * beside the rows and do not stop the rest.
 */
#include "names_collection.h"

#include "net/request.h"
#include "service/lookup.h"

#include <QEventLoop>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace velmoria {
namespace {

// The position of a kind here is also its index in the Collector's `listed_`, and it sets the
// order of the kinds in the finished collection.
constexpr std::array<NameKind, 7> ALL_KINDS{NameKind::species, NameKind::type,    NameKind::move,
                                            NameKind::ability, NameKind::version, NameKind::item,
                                            NameKind::location};

// The first name of an answer's `names` in each language the table keeps.
void take_names(JsonValue names, TableName& entry) {
    // Names in other languages give a null `kept` and are passed over. A field is filled while it
    // is still empty, so of two "es" names the first one stays.
    for (const JsonValue name : as_array(names)) {
        const std::string_view language = as_text(member(member(name, "language"), "name"));
        std::string* kept = language == "es"       ? &entry.es
                            : language == "es-419" ? &entry.es_419
                            : language == "en"     ? &entry.en
                                                   : nullptr;
        if (kept != nullptr && kept->empty()) {
            *kept = as_text(member(name, "name"));
        }
    }
}

// The collection under way: the listings, then each listed answer; `done` holds when
// every request asked for has reported.
class Collector {
public:
    Collector(std::string base_url, int timeout_seconds)
        : base_url_(std::move(base_url)), timeout_seconds_(timeout_seconds) {}

    // `listed_` gets its size before the first request, because the callbacks index into it.
    // `loop` must outlive the requests, since the last one to report calls quit() on it.
    void start(QEventLoop& loop) {
        loop_ = &loop;
        listed_.resize(ALL_KINDS.size());
        for (std::size_t at = 0; at < ALL_KINDS.size(); ++at) {
            ask(names_listing_url(base_url_, ALL_KINDS[at]),
                [this, at](const std::string& url, const RequestResult& result) {
                    take_listing(at, url, result);
                });
        }
    }

    // Also true before anything is asked (0 == 0), so it means something only after start().
    bool done() const { return asked_ == reported_; }

    // Moves the rows and failures out, so it is meant for one call, after done() holds. Entries
    // that failed left an empty slot, which is skipped here, and the rows after it close up.
    NamesCollection result() {
        NamesCollection collection;
        for (std::vector<std::optional<TableName>>& kind : listed_) {
            for (std::optional<TableName>& entry : kind) {
                if (entry) {
                    collection.entries.push_back(std::move(*entry));
                }
            }
        }
        collection.failures = std::move(failures_);
        return collection;
    }

private:
    using Take = std::function<void(const std::string& url, const RequestResult& result)>;

    // Each Request is held by pointer until the Collector goes. A listing's callback adds more
    // requests while its own Request is still running, and growing the vector then moves the
    // pointers, not the Request objects.
    void ask(const std::string& url, Take take) {
        ++asked_;
        requests_.push_back(std::make_unique<Request>(
            url, timeout_seconds_, RequestRank::background,
            [this, url, take = std::move(take)](const RequestResult& result) {
                // `take` must run before the count goes up, as a listing asks for its entries
                // inside it. With 7 asked and 6 reported, a last listing of 3 entries raises asked
                // to 10 before reported becomes 7, so the loop goes on. Counted first, 7 == 7
                // would end it too early.
                take(url, result);
                ++reported_;
                if (done()) {
                    loop_->quit();
                }
            },
            DiskCache::bypass));
    }

    // Reads `result` with `shape`, or notes why it could not.
    template <typename Result, typename Shape>
    std::optional<Result> read(const std::string& url, const RequestResult& result,
                               const Shape& shape) {
        if (!result.answer) {
            failures_.push_back(url + ": " + result.failure);
            return std::nullopt;
        }
        if (result.answer->status >= 400) {
            failures_.push_back(url + ": status " + std::to_string(result.answer->status));
            return std::nullopt;
        }
        // The parsed document lives only inside this block, so what `shape` returns must not point
        // into it.
        try {
            const JsonDocument document(result.answer->body);
            return shape(document.root());
        } catch (const std::exception& error) {
            failures_.push_back(url + ": " + error.what());
            return std::nullopt;
        }
    }

    void take_listing(std::size_t kind_at, const std::string& url, const RequestResult& result) {
        const std::optional<std::vector<ServiceRef>> listing =
            read<std::vector<ServiceRef>>(url, result, shape_whole_listing);
        if (!listing) {
            return;
        }
        if (listing->empty()) {
            failures_.push_back(url + ": the listing is empty");
            return;
        }
        const NameKind kind = ALL_KINDS[kind_at];
        // All slots exist before the first entry is asked for, so each callback can write to its
        // own index whatever the order of arrival. A failed entry writes an empty optional, and
        // read() has already noted why.
        listed_[kind_at].resize(listing->size());
        for (std::size_t at = 0; at < listing->size(); ++at) {
            ask(absolute_url(base_url_, (*listing)[at].url),
                [this, kind, kind_at, at](const std::string& entry_url,
                                          const RequestResult& entry_result) {
                    listed_[kind_at][at] = read<TableName>(
                        entry_url, entry_result,
                        [kind](JsonValue answer) { return shape_table_name(kind, answer); });
                });
        }
    }

    std::string base_url_;
    int timeout_seconds_;
    QEventLoop* loop_ = nullptr;
    std::vector<std::unique_ptr<Request>> requests_;
    std::size_t asked_ = 0;
    std::size_t reported_ = 0;
    // Each kind's entries in its listing's order, as they come in.
    std::vector<std::vector<std::optional<TableName>>> listed_;
    std::vector<std::string> failures_;
};

}  // namespace

std::string_view kind_path(NameKind kind) {
    switch (kind) {
        case NameKind::species:
            return "pokemon-species";
        case NameKind::type:
            return "type";
        case NameKind::move:
            return "move";
        case NameKind::ability:
            return "ability";
        case NameKind::version:
            return "version";
        case NameKind::item:
            return "item";
        case NameKind::location:
            return "location";
    }
    // Reached only by a value outside the cases above.
    return "";
}

std::string names_listing_url(const std::string& base_url, NameKind kind) {
    // For NameKind::move this adds "move/?limit=100000" to the base. The high limit asks for the
    // whole listing on one page, and shape_whole_listing refuses it if there is still a next page.
    return base_url + std::string(kind_path(kind)) + "/?limit=100000";
}

std::vector<ServiceRef> shape_whole_listing(JsonValue answer) {
    // A `next` that is missing and one that is null both mean the last page.
    if (const std::optional<JsonValue> next = find_member(answer, "next");
        next && !next->is_null()) {
        throw JsonShapeError("the listing goes on over another page");
    }
    return shape_listing(answer);
}

TableName shape_table_name(NameKind kind, JsonValue answer) {
    TableName entry;
    entry.kind = kind;
    entry.identifier = as_text(member(answer, "name"));
    entry.id = as_int(member(answer, "id"));
    // Throwing here makes read() note the entry as a failure, so no row without an identifier or a
    // positive number gets into the collection.
    if (entry.identifier.empty() || entry.id <= 0) {
        throw JsonShapeError("no identifier or no number above zero");
    }
    take_names(member(answer, "names"), entry);
    return entry;
}

// Follows the usual rules for resolving addresses. With a base ending in "api/v2/", "move/1/"
// lands below it, "/api/v2/move/1/" replaces the base's whole path, and an address that is already
// absolute stays as it is.
std::string absolute_url(const std::string& base_url, const std::string& url) {
    return QUrl(QString::fromStdString(base_url))
        .resolved(QUrl(QString::fromStdString(url)))
        .toString()
        .toStdString();
}

NamesCollection collect_names(const std::string& base_url, int timeout_seconds) {
    Collector collector(base_url, timeout_seconds);
    QEventLoop loop;
    collector.start(loop);
    // If all requests had already reported during start(), their quit() came before exec() and
    // would have no effect, and the loop would then wait for ever.
    if (!collector.done()) {
        loop.exec();
    }
    return collector.result();
}

}  // namespace velmoria
