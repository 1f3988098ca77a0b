// The disk cache's part in a transfer, and the answer or failure its call gets.
#include "net/transfer_answer.h"

#include <string>
#include <utility>

namespace velmoria {

void keep_or_stand_in(Transfer& transfer, CURL* curl) noexcept {
    if (!transfer.cached) {
        // Without a cache entry there is nothing to keep or to stand in, and the response and
        // failure flags stay as the transfer left them.
        return;
    }
    try {
        if (transfer.answered()) {
            if (transfer.cached->take_answer(transfer.response.status, transfer.response.body,
                                             answer_headers(curl), temporary_target(transfer))) {
                ++running_counters().revalidated_on_disk;
            }
        } else if ((transfer.stalled || is_network_failure(transfer.code)) &&
                   transfer.cached->may_stand_in()) {
            // The failure's code and `stalled` are left set, so `offline_from_store` is what tells
            // result_of to return this body instead of throwing.
            transfer.response = HttpResponse{200, transfer.cached->take_stored_body()};
            transfer.offline_from_store = true;
        }
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so it stops here and the
        // cache entry is dropped.
        transfer.cached.reset();
    }
}

HttpResponse result_of(Transfer& transfer) {
    if (transfer.fresh_from_store) {
        ++running_counters().fresh_from_disk;
        return std::move(transfer.response);
    }
    if (transfer.offline_from_store) {
        ++running_counters().stale_while_offline;
        return std::move(transfer.response);
    }
    if (transfer.over_cap || transfer.code == CURLE_FILESIZE_EXCEEDED) {
        throw HttpError("response body larger than " + std::to_string(MAX_BODY_BYTES) +
                        " bytes: " + transfer.url);
    }
    if (transfer.stalled) {
        throw HttpError("no data received for " + std::to_string(transfer.timeout_seconds) +
                            " s: " + transfer.url,
                        true);
    }
    if (transfer.code != CURLE_OK) {
        // The certificate test comes first, so a code that both tests accept is reported as a
        // certificate failure.
        const FailureKind kind = is_certificate_failure(transfer.code) ? FailureKind::certificate
                                 : is_network_failure(transfer.code)   ? FailureKind::network
                                                                       : FailureKind::refused;
        // libcurl does not fill its error buffer for every failure; an empty one falls back to the
        // code's general description.
        throw HttpError(transfer.error_text[0] != '\0' ? transfer.error_text
                                                       : curl_easy_strerror(transfer.code),
                        kind);
    }
    if (!transfer.has_answer()) {
        throw HttpError("HTTP status " + std::to_string(transfer.response.status) +
                        " with no stored answer to confirm for url: " + transfer.url);
    }
    return std::move(transfer.response);
}

}  // namespace velmoria
