// The connections warmed at start: one small request per host, asked again of the
// server even when its stored answer is fresh (so that the connection and its TLS
// session are there), a 304 that the disk cache takes, never a second one in the same
// start, and the connection then kept for what the first search asks.
#include "page/start_requests.h"
#include "fake_server.h"
#include "net/http_client.h"
#include "own_disk_cache.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::Reply;

class WarmConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (FakeServer* server : {&service_, &pictures_}) {
            server->send_caching_headers("public, max-age=86400");
        }
        service_.answer("/api/v2/version-group/", Reply{.body = R"({"results": []})"});
        service_.answer("/api/v2/pokemon/1/", Reply{.body = R"({"id": 1})"});
        pictures_.answer("/sprites/pokemon/1.png",
                         Reply{.body = "png", .content_type = "image/png"});
    }

    std::vector<std::string> warm_urls() const {
        return {service_.url("api/v2/version-group/?limit=1000"),
                pictures_.url("sprites/pokemon/1.png"),
                // The service's host again: nothing more for it.
                service_.url("api/v2/pokemon/1/")};
    }

    static bool settle(const StartRequests& requests) {
        return QTest::qWaitFor([&requests] { return requests.finished(); }, 120'000);
    }

    testing::OwnDiskCache disk_cache_;
    FakeServer service_;
    FakeServer pictures_;
};

TEST_F(WarmConnectionsTest, AsksOncePerHostAndOnlyOncePerStart) {
    StartRequests requests;
    requests.stop();  // no names list, no update check: the warm-up alone
    requests.warm_connections(warm_urls());
    requests.warm_connections(warm_urls());
    ASSERT_TRUE(settle(requests));
    EXPECT_EQ(service_.request_targets(),
              std::vector<std::string>{"/api/v2/version-group/?limit=1000"});
    EXPECT_EQ(pictures_.request_targets(), std::vector<std::string>{"/sprites/pokemon/1.png"});
}

TEST_F(WarmConnectionsTest, RevalidatesAFreshStoredAnswerAndKeepsTheConnection) {
    // A start before this one stored the answers, fresh for a day.
    {
        StartRequests earlier;
        earlier.stop();
        earlier.warm_connections(warm_urls());
        ASSERT_TRUE(settle(earlier));
    }
    service_.reset_requests();
    pictures_.reset_requests();
    // Long enough for any machine, however busy, to ask again over it.
    service_.keep_idle_connections(std::chrono::seconds(30));

    StartRequests requests;
    requests.stop();
    requests.warm_connections(warm_urls());
    ASSERT_TRUE(settle(requests));
    const std::vector<testing::ReceivedRequest> asked = service_.requests();
    ASSERT_EQ(asked.size(), 1u);
    const auto validator = asked[0].headers.find("If-None-Match");
    ASSERT_NE(validator, asked[0].headers.end());
    EXPECT_EQ(validator->second, FakeServer::etag_of(R"({"results": []})"));
    ASSERT_EQ(pictures_.requests().size(), 1u);
    EXPECT_TRUE(pictures_.requests()[0].headers.contains("If-None-Match"));

    // The first search's request goes over the connection the warm-up opened.
    const HttpResponse record = http_get(service_.url("api/v2/pokemon/1/"), 10, DiskCache::bypass);
    EXPECT_EQ(record.status, 200);
    const std::vector<testing::ReceivedRequest> all = service_.requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].remote_port, all[0].remote_port);
}

}  // namespace
}  // namespace velmoria
