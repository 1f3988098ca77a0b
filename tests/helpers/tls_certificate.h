// A self-signed certificate made on the spot, for a local HTTPS server that no client
// should trust.
#pragma once

#include "fake_server.h"

#include <filesystem>

namespace velmoria::testing {

// Writes a new key and a self-signed certificate for 127.0.0.1 into `dir`.
TlsFiles make_self_signed_certificate(const std::filesystem::path& dir);

}  // namespace velmoria::testing
