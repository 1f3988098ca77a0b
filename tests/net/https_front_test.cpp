// Requests asked at once through a TLS front, as the real hosts are reached: over HTTP/2
// one connection carries a whole wave of them, and through a front that offers HTTP/1.1
// only (a proxy that downgrades) they spread over more than one connection but never
// more than MAX_HOST_CONNECTIONS. The front (nghttpx) counts the client connections.
#include "https_front.h"
#include "fake_server.h"
#include "net/http_client.h"
#include "net/request.h"
#include "run_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::FrontProtocols;
using testing::HttpsFront;
using testing::Reply;
using testing::run_until;

constexpr int WAVE = 12;

struct FrontCase {
    const char* name;
    FrontProtocols protocols;
    const char* protocol;  // as the front's log names it
    std::size_t fewest_connections;
    std::size_t most_connections;
};

void PrintTo(const FrontCase& front_case, std::ostream* out) {
    *out << front_case.name;
}

// The backend and its fronts, for the whole program: the engine reads SSL_CERT_FILE
// once, at its first secure request, so every front's authority goes into one file
// named there before any.
class Fronts : public ::testing::Environment {
public:
    void SetUp() override {
        backend_ = std::make_unique<FakeServer>();
        for (int i = 0; i < WAVE; ++i) {
            // Each answer waits a little, so that the whole wave is under way at once.
            backend_->answer("/item/" + std::to_string(i) + "/",
                             Reply{.body = R"({"id":)" + std::to_string(i) + "}",
                                   .delay = std::chrono::milliseconds(300)});
        }
        try {
            both_ = std::make_unique<HttpsFront>(backend_->port());
            downgrading_ =
                std::make_unique<HttpsFront>(backend_->port(), FrontProtocols::http1_only);
            // The case of ranks over HTTP/2 goes through a front of its own, so that the
            // other cases count their requests alone.
            ranking_ = std::make_unique<HttpsFront>(backend_->port());
        } catch (const std::exception& failure) {
            FAIL() << failure.what();
        }
        const std::string file =
            authorities_.filePath(QStringLiteral("authorities.pem")).toStdString();
        std::ofstream all(file);
        all << std::ifstream(both_->authority_file()).rdbuf()
            << std::ifstream(downgrading_->authority_file()).rdbuf()
            << std::ifstream(ranking_->authority_file()).rdbuf();
        setenv("SSL_CERT_FILE", file.c_str(), 1);
    }
    void TearDown() override {
        both_.reset();
        downgrading_.reset();
        ranking_.reset();
        backend_.reset();
    }

    static inline std::unique_ptr<FakeServer> backend_;
    static inline std::unique_ptr<HttpsFront> both_;
    static inline std::unique_ptr<HttpsFront> downgrading_;
    static inline std::unique_ptr<HttpsFront> ranking_;

private:
    QTemporaryDir authorities_;
};

const auto* const fronts = ::testing::AddGlobalTestEnvironment(new Fronts);

class HttpsFrontTest : public ::testing::TestWithParam<FrontCase> {
protected:
    static const HttpsFront& front(FrontProtocols protocols) {
        return protocols == FrontProtocols::http1_only ? *Fronts::downgrading_ : *Fronts::both_;
    }
    static bool started() { return Fronts::ranking_ != nullptr; }
    static const HttpsFront& ranking_front() { return *Fronts::ranking_; }
    static FakeServer& backend() { return *Fronts::backend_; }
};

TEST_P(HttpsFrontTest, AWaveOfRequestsTakesTheConnectionsTheProtocolNeeds) {
    ASSERT_TRUE(started());
    const FrontCase& wanted = GetParam();
    const HttpsFront& through = front(wanted.protocols);
    std::list<Request> requests;
    int answered = 0;
    for (int i = 0; i < WAVE; ++i) {
        requests.emplace_back(
            through.base() + "item/" + std::to_string(i) + "/", 10, RequestRank::page,
            [&answered](const RequestResult& result) {
                EXPECT_TRUE(result.answer && result.answer->status == 200) << result.failure;
                ++answered;
            },
            DiskCache::bypass);
    }
    ASSERT_TRUE(run_until([&answered] { return answered == WAVE; }));
    EXPECT_TRUE(through.wait_until_logged(WAVE));
    EXPECT_EQ(through.requests_answered(), static_cast<std::size_t>(WAVE));
    EXPECT_EQ(through.protocols_used(), std::set<std::string>{wanted.protocol});
    EXPECT_GE(through.client_connections(), wanted.fewest_connections);
    EXPECT_LE(through.client_connections(), wanted.most_connections);
}

// Over HTTP/2 the page's other requests share the connection with its critical path at
// once, while follow-ups (the move table's) wait until the critical path's answer has
// been taken.
TEST_F(HttpsFrontTest, FollowUpsWaitForTheCriticalPathOverHttp2) {
    ASSERT_TRUE(started());
    const HttpsFront& through = ranking_front();
    const auto url = [&through](const std::string& path) { return through.base() + path; };
    // The host is known to multiplex once it has answered over HTTP/2.
    std::optional<HttpResponse> first;
    Request learn(
        url("item/0/"), 10, RequestRank::page,
        [&first](const RequestResult& result) { first = result.answer; }, DiskCache::bypass);
    ASSERT_TRUE(run_until([&first] { return first.has_value(); }));
    backend().reset_requests();

    const testing::AnswerGate gate;
    backend().answer("/leading/", Reply{.body = "{}"});
    backend().hold({"/leading/"}, gate);
    int answered = 0;
    const auto count = [&answered](const RequestResult& result) {
        EXPECT_TRUE(result.answer) << result.failure;
        ++answered;
    };
    std::list<Request> requests;
    requests.emplace_back(url("leading/"), 30, RequestRank::leading, count, DiskCache::bypass);
    for (int i = 1; i <= 4; ++i) {
        requests.emplace_back(url("item/" + std::to_string(i) + "/"), 30, RequestRank::follow_up,
                              count, DiskCache::bypass);
    }
    for (int i = 5; i <= 6; ++i) {
        requests.emplace_back(url("item/" + std::to_string(i) + "/"), 30, RequestRank::page, count,
                              DiskCache::bypass);
    }
    const auto arrived = [](const std::string& path) {
        const auto seen = backend().requests();
        return std::any_of(seen.begin(), seen.end(),
                           [&path](const auto& request) { return request.path == path; });
    };
    // The page's requests, asked after the follow-ups, reach the server while the
    // critical path's answer is held.
    ASSERT_TRUE(run_until([&] { return arrived("/item/5/") && arrived("/item/6/"); }));
    gate.release();
    ASSERT_TRUE(run_until([&answered] { return answered == 7; }));

    long leading_answered = -1;
    for (const auto& request : backend().requests()) {
        if (request.path == "/leading/") {
            leading_answered = request.answered;
        }
    }
    ASSERT_GE(leading_answered, 0);
    for (const auto& request : backend().requests()) {
        for (int i = 1; i <= 4; ++i) {
            if (request.path == "/item/" + std::to_string(i) + "/") {
                EXPECT_GT(request.arrived, leading_answered) << request.path;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fronts, HttpsFrontTest,
    ::testing::Values(FrontCase{"Http2", FrontProtocols::http2_and_http1, "h2", 1, 1},
                      FrontCase{"Http1Only", FrontProtocols::http1_only, "http/1.1", 2,
                                static_cast<std::size_t>(MAX_HOST_CONNECTIONS)}),
    [](const ::testing::TestParamInfo<FrontCase>& front_case) {
        return std::string(front_case.param.name);
    });

}  // namespace
}  // namespace velmoria
