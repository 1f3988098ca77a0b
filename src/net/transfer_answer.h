// The disk cache's part in a transfer and what its caller gets: once the server has
// spoken, a 200 is kept and a 304 to our question gives the stored answer; when it could
// not be heard, a stored answer stands in; then the answer is returned or an HttpError.
#pragma once

#include "net/http_transfer.h"

namespace velmoria {

// The disk cache's part once the transfer ended. It runs inside the engine's loop,
// which must not be left by an exception: should the cache fail (out of memory), the
// server's answer or failure passes unchanged.
void keep_or_stand_in(Transfer& transfer, CURL* curl) noexcept;

// The ended transfer's answer for the call that took it, moved out; throws HttpError
// when there is none, a 304 that confirms nothing stored included.
HttpResponse result_of(Transfer& transfer);

}  // namespace velmoria
