// Requests asked at once through a TLS front, as the real hosts are reached: over HTTP/2
// one connection carries a whole wave of them, and through a front that offers HTTP/1.1
// only (a proxy that downgrades) they spread over more than one connection but never
// more than MAX_HOST_CONNECTIONS. The front (nghttpx) counts the client connections.
#include "https_front.h"
#include "fake_server.h"
#include "net/http_client.h"
#include "net/request.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::FrontProtocols;
using testing::HttpsFront;
using testing::Reply;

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

class HttpsFrontTest : public ::testing::TestWithParam<FrontCase> {
protected:
    // The engine reads SSL_CERT_FILE once, at its first secure request: both fronts'
    // authorities go into one file named there before any.
    static void SetUpTestSuite() {
        backend_ = new FakeServer;
        for (int i = 0; i < WAVE; ++i) {
            // Each answer waits a little, so that the whole wave is under way at once.
            backend_->answer("/item/" + std::to_string(i) + "/",
                             Reply{.body = R"({"id":)" + std::to_string(i) + "}",
                                   .delay = std::chrono::milliseconds(300)});
        }
        try {
            both_ = new HttpsFront(backend_->port());
            downgrading_ = new HttpsFront(backend_->port(), FrontProtocols::http1_only);
        } catch (const std::exception& failure) {
            FAIL() << failure.what();
        }
        authorities_ = new QTemporaryDir;
        const std::string file =
            authorities_->filePath(QStringLiteral("authorities.pem")).toStdString();
        std::ofstream all(file);
        all << std::ifstream(both_->authority_file()).rdbuf()
            << std::ifstream(downgrading_->authority_file()).rdbuf();
        setenv("SSL_CERT_FILE", file.c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete both_;
        delete downgrading_;
        delete backend_;
        delete authorities_;
    }

    static const HttpsFront& front(FrontProtocols protocols) {
        return protocols == FrontProtocols::http1_only ? *downgrading_ : *both_;
    }
    static bool started() { return both_ != nullptr && downgrading_ != nullptr; }

private:
    static inline FakeServer* backend_ = nullptr;
    static inline HttpsFront* both_ = nullptr;
    static inline HttpsFront* downgrading_ = nullptr;
    static inline QTemporaryDir* authorities_ = nullptr;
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
    QTimer look;
    look.start(std::chrono::milliseconds(5));
    QElapsedTimer waited;
    waited.start();
    while (answered < WAVE && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    ASSERT_EQ(answered, WAVE);
    EXPECT_TRUE(through.wait_until_logged(WAVE));
    EXPECT_EQ(through.requests_answered(), static_cast<std::size_t>(WAVE));
    EXPECT_EQ(through.protocols_used(), std::set<std::string>{wanted.protocol});
    EXPECT_GE(through.client_connections(), wanted.fewest_connections);
    EXPECT_LE(through.client_connections(), wanted.most_connections);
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
