// A service over HTTPS: its certificate is trusted when an authority named by
// SSL_CERT_FILE signed it for the service's host, and refused otherwise (another
// authority, another host's name, expired) with a page that says the connection is not
// safe, never "No encontrado.", and with nothing asked of the server.
#include "../window/service_fixture.h"
#include "page/answer_store.h"
#include "page/page_load.h"
#include "page/page_model.h"
#include "page/subject_load.h"
#include "page/subject_model.h"
#include "settings.h"
#include "tls_certificate.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::TestAuthority;
using testing::Validity;

// The authority the program is told to trust, named before its first request.
class TrustedAuthority : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        authority_ = testing::make_test_authority(folder_.path().toStdString());
        // The final 1 replaces a value inherited from the surrounding environment, which could
        // otherwise decide which certificates are accepted.
        ASSERT_EQ(setenv("SSL_CERT_FILE", authority_.certificate.c_str(), 1), 0);
    }
    static const TestAuthority& authority() { return authority_; }

private:
    QTemporaryDir folder_;
    // Static so that fixtures can read it without the environment object; it stays empty until
    // SetUp has run, so test parameters, built earlier, must not use it.
    static inline TestAuthority authority_;
};

// The first flag picks the signer, while `trusted` is the expected verdict, true only when signer,
// host and dates all fit.
struct CertificateCase {
    const char* name;
    bool trusted_authority;
    const char* host;
    Validity validity;
    bool trusted;
};

class TrustedServiceTest : public ::testing::TestWithParam<CertificateCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        const std::filesystem::path dir = folder_.path().toStdString();
        const CertificateCase& certificate = GetParam();
        // The other signer is a fresh authority in this test's own folder, which SSL_CERT_FILE
        // does not name.
        const TestAuthority signer = certificate.trusted_authority
                                         ? TrustedAuthority::authority()
                                         : testing::make_test_authority(dir);
        server_ = std::make_unique<FakeServer>(
            testing::issue_certificate(signer, dir, certificate.host, certificate.validity));
        POKEAPI_BASE_URL = server_->url("api/v2/");
        SPRITE_BASE_URL = server_->url();
        // CACHE outlives each test, so an answer kept from the trusted case must not stand in for
        // a request here.
        CACHE.clear();
        testing::serve_bulbasaur(*server_);
    }

    // Waiting through qWaitFor keeps the event loop turning while the load runs; after 120 seconds
    // it gives false, which the callers assert on.
    template <typename Load>
    static bool settle(const Load& load) {
        return QTest::qWaitFor([&load] { return !load.running(); }, 120'000);
    }

    QTemporaryDir folder_;
    // Declared after `folder_`, so the server is destroyed before the folder is deleted.
    std::unique_ptr<FakeServer> server_;
    AnswerStore store_;
};

TEST_P(TrustedServiceTest, PokemonPageIsShownOnlyOverATrustedConnection) {
    PageLoad load(store_, QStringLiteral("bulbasaur"), PageChoices{});
    load.start();
    ASSERT_TRUE(settle(load));
    const PageShown& shown = load.shown();
    // A refused load must also finish as ready, with the notice as its status.
    EXPECT_TRUE(shown.ready);
    if (GetParam().trusted) {
        EXPECT_FALSE(shown.found_name.empty());
        EXPECT_FALSE(server_->requests().empty());
    } else {
        EXPECT_EQ(shown.status, QString::fromUtf8(UNTRUSTED_SERVICE_NOTICE));
        EXPECT_TRUE(shown.found_name.empty());
        EXPECT_TRUE(shown.page.suggestions.names.empty());
        // The handshake fails before any HTTP request is sent, so the server records none.
        EXPECT_TRUE(server_->requests().empty());
    }
}

// The refused certificates alone.
class UntrustedServiceTest : public TrustedServiceTest {};

TEST_P(UntrustedServiceTest, MovePageSaysTheConnectionIsNotSafe) {
    SubjectLoad load(store_, *parse_page_address("move/thunderbolt"), PageChoices{});
    load.start();
    ASSERT_TRUE(settle(load));
    EXPECT_EQ(load.shown().status, QString::fromUtf8(UNTRUSTED_SERVICE_NOTICE));
    EXPECT_TRUE(server_->requests().empty());
}

// Each row spoils one property and keeps the others as in the trusted case, so a failure points at
// a single check.
const CertificateCase REFUSED[] = {
    {"SignedByAnotherAuthority", false, "127.0.0.1", Validity::current, false},
    {"ForAnotherHost", true, "velmoria.invalid", Validity::current, false},
    {"Expired", true, "127.0.0.1", Validity::expired, false},
};
// GoogleTest needs these names unique within a suite and made of letters, digits or underscores.
const auto case_name = [](const auto& test_case) { return std::string(test_case.param.name); };

// The trusted row shows that the client does not simply refuse everything. Rows of REFUSED are
// listed by index here, so a new one must be added by hand, whereas ValuesIn below picks it up.
INSTANTIATE_TEST_SUITE_P(Certificates, TrustedServiceTest,
                         ::testing::Values(CertificateCase{"SignedByTheTrustedAuthority", true,
                                                           "127.0.0.1", Validity::current, true},
                                           REFUSED[0], REFUSED[1], REFUSED[2]),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Certificates, UntrustedServiceTest, ::testing::ValuesIn(REFUSED),
                         case_name);

// Initializing this variable registers the environment before the tests run; GoogleTest owns the
// object, so it must not be deleted here.
const auto* const trusted_authority = ::testing::AddGlobalTestEnvironment(new TrustedAuthority);

}  // namespace
}  // namespace velmoria
