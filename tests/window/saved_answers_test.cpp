// Searches with the disk cache, as a user meets it: the same page again after a
// restart without asking the service, stale answers confirmed within the search, and
// the whole page with the offline note when the service can't be reached.
#include "service_fixture.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::WindowTest;

// What the page shows, read back from its widgets: every label on it in order (a
// picture as its size), and the move table's rows.
QStringList page_digest(VelmoraApp& w) {
    EXPECT_TRUE(testing::settle_page(w));
    QStringList digest;
    for (const QLabel* label : parts(w).results_widget->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(parts(w).results_widget)) {
            continue;
        }
        const QPixmap picture = label->pixmap();
        digest
            << (picture.isNull()
                    ? label->text()
                    : QStringLiteral("[picture %1x%2]").arg(picture.width()).arg(picture.height()));
    }
    for (int row = 0; row < row_count(parts(w).moves_table); ++row) {
        digest << cell(parts(w).moves_table, row, 0) + QStringLiteral(" ") +
                      cell(parts(w).moves_table, row, 1);
    }
    return digest;
}

// Bulbasaur with every answer its search asks for, the types of its suggested counters
// included, so that each can be saved.
void serve_whole_bulbasaur(FakeServer& server) {
    testing::serve_bulbasaur(server);
    testing::answer_type(server, "psychic", {"abra", "alakazam"});
    testing::answer_type(server, "ice", {"lapras"});
}

class SavedAnswersTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(cache_dir_.isValid());
        ANSWER_CACHE_FOLDER = cache_dir_.path().toStdString();
    }
    void TearDown() override {
        WindowTest::TearDown();
        ANSWER_CACHE_FOLDER.clear();
    }

    void search(VelmoraApp& w, const QString& text) {
        parts(w).search_input->setText(text);
        emit parts(w).search_input->returnPressed();
        EXPECT_TRUE(testing::settle_page(w));
    }

    // A new start of the program: a new window and an empty record cache; what is on
    // disk stays.
    void restart() {
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CACHE.clear();
        make_window();
    }

    // With the service sending `cache_control`: searches bulbasaur, restarts and
    // searches it again. Returns the first page; the server holds the second search's
    // requests and window_ its page.
    QStringList search_before_and_after_restart(const std::string& cache_control) {
        server().send_caching_headers(cache_control);
        serve_whole_bulbasaur(server());
        search(make_window(), "bulbasaur");
        const QStringList page = page_digest(*window_);
        EXPECT_EQ(parts(*window_).status_bar->currentMessage(), "Mostrando: Bulbasaur");
        restart();
        server().reset_requests();
        search(*window_, "bulbasaur");
        return page;
    }

    QTemporaryDir cache_dir_;
};

TEST_F(SavedAnswersTest, SearchAfterRestartIsAnsweredFromDiskWithoutRequests) {
    const QStringList page = search_before_and_after_restart("public, max-age=86400");
    VelmoraApp& again = *window_;
    EXPECT_TRUE(server().request_targets().empty());
    EXPECT_EQ(page_digest(again), page);
    EXPECT_EQ(again.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
    EXPECT_TRUE(parts(again).offline_note->isHidden());
}

TEST_F(SavedAnswersTest, StaleAnswersAreOnlyConfirmedByTheService) {
    const QStringList page = search_before_and_after_restart("max-age=0");
    VelmoraApp& again = *window_;
    const auto requests = server().requests();
    std::vector<std::string> targets;
    for (const auto& request : requests) {
        targets.push_back(request.target);
        const auto etag = request.headers.find("If-None-Match");
        EXPECT_NE(etag, request.headers.end()) << request.target << " is asked without its ETag";
    }
    // The same requests as a first search, asked in the same waves.
    EXPECT_THAT(targets, ::testing::UnorderedElementsAreArray(testing::bulbasaur_search_targets()));
    EXPECT_EQ(page_digest(again), page);
    EXPECT_TRUE(parts(again).offline_note->isHidden());
}

TEST_F(SavedAnswersTest, OfflineSearchShowsTheSavedPageWithTheNote) {
    VelmoraApp& w = make_window();
    // A service of this test's own, so that it can go away: answers carry its address.
    auto service = std::make_unique<FakeServer>(false);
    POKEAPI_BASE_URL = service->url("api/v2/");
    SPRITE_BASE_URL = service->url();
    serve_whole_bulbasaur(*service);
    search(w, "bulbasaur");
    const QStringList online_page = page_digest(w);
    ASSERT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
    EXPECT_TRUE(parts(w).offline_note->isHidden());

    service.reset();
    CACHE.clear();
    search(w, "bulbasaur");
    EXPECT_EQ(page_digest(w), online_page) << "every section, pictures included";
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
    EXPECT_FALSE(parts(w).offline_note->isHidden());
    EXPECT_EQ(parts(w).offline_note->text(), "Sin conexión: datos guardados");
    EXPECT_EQ(parts(w).offline_note->objectName(), "OfflineNoteLabel");
    EXPECT_FALSE(parts(w).offline_note->accessibleName().isEmpty());

    search(w, "eevee");
    EXPECT_EQ(w.statusBar()->currentMessage(), "No encontrado.");
    EXPECT_TRUE(parts(w).offline_note->isHidden()) << "the search used no saved answer";

    search(w, "bulbasaur");
    EXPECT_FALSE(parts(w).offline_note->isHidden());

    // The service is back, under another address: the next search needs nothing saved.
    POKEAPI_BASE_URL = server().url("api/v2/");
    SPRITE_BASE_URL = server().url();
    testing::serve_pikachu(server());
    search(w, "pikachu");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    EXPECT_TRUE(parts(w).offline_note->isHidden());
}

}  // namespace
}  // namespace velmoria
