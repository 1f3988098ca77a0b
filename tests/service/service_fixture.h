// A base for data-client tests that talk to a local stand-in for the service: one
// FakeServer per test suite, forgotten between tests, with the service and sprite
// addresses pointed at it.
#pragma once

#include "fake_server.h"
#include "server_test.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace velmoria {
// Fixtures write their answers with nlohmann's values.
using nlohmann::json;
}  // namespace velmoria

namespace velmoria::testing {

class ServiceTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        POKEAPI_BASE_URL = api_url();
        SPRITE_BASE_URL = "http://sprites.test/";
    }

    // The absolute address of `path` under the service's "api/v2/".
    static std::string api_url(const std::string& path = "") {
        return server().url("api/v2/" + path);
    }

    // Fixtures spell the service's own addresses as "@API@"; this puts the server's in.
    static std::string with_api(std::string text) {
        const std::string marker = "@API@";
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
            text.replace(at, marker.size(), api_url());
        }
        return text;
    }

    // Answers "/api/v2/{path}" with `body`.
    static void serve(const std::string& path, const std::string& body, int status = 200) {
        server().answer("/api/v2/" + path, Reply{.status = status, .body = with_api(body)});
    }
    static void serve_json(const std::string& path, const json& body, int status = 200) {
        serve(path, body.dump(), status);
    }

    // An address where nothing listens, so that every request fails to connect.
    static std::string unreachable_url(const std::string& path = "") {
        return "http://127.0.0.1:1/api/v2/" + path;
    }
};

}  // namespace velmoria::testing
