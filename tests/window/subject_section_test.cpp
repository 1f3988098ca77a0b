// The page of a move, an ability or a type (the subject section), shown from hand-made
// models: its parts and chip links, its lists (sorted by number, filtered by name
// ignoring case and accents, each row a link), their pictures asked only for the rows in
// view and abandoned with the page, and the page view putting it in the Pokémon's place.
#include "service_fixture.h"
#include "window_fixture.h"

#include "net/request.h"
#include "page/page_model.h"
#include "window/sections/page_view.h"
#include "window/sections/subject_list.h"
#include "window/sections/subject_section.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QScrollBar>
#include <QTest>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::Reply;

// The query is the name in lower case, so a row named "Raichu" opens "raichu", which is what the
// click and key cases compare against. The accessible name carries the number as well, as in
// "Mankey, número 56", and leaves the note out.
ListRowModel subject_row(int number, const QString& name, const QString& note = {}) {
    return {.query = name.toLower().toStdString(),
            .number = number,
            .name = name,
            .note = note,
            .accessible_name = QStringLiteral("%1, número %2").arg(name).arg(number)};
}

// The title takes its count from `rows` before the last initializer moves the vector away;
// designated initializers run in the order written, so keep `title` ahead of `rows`. The object
// name is the same whatever kind of page is shown, and the tests find the list by it, and its
// filter by the same name with "Filter" added.
ListModel pokemon_list(std::vector<ListRowModel> rows) {
    return {.title = QStringLiteral("Pokémon de este tipo (%1)").arg(rows.size()),
            .object_name = QStringLiteral("TypePokemonList"),
            .rows = std::move(rows)};
}

// The texts of a list's rows as its view shows them, in order.
QStringList shown_rows(const QListView* view) {
    QStringList texts;
    // Read from the view's own model rather than from the rows handed in, so the result reflects
    // the sorting and the filter.
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        texts << model->index(row, 0).data().toString();
    }
    return texts;
}

// The labels of `part` with a `class` (the type chips), in the order they were made.
std::vector<QLabel*> chips_in(const QWidget* part) {
    std::vector<QLabel*> chips;
    for (QLabel* label : part->findChildren<QLabel*>()) {
        // Other labels, such as a relation's title, lack the "type-" class and are passed over.
        // isHidden() is true just for widgets hidden explicitly, so this also works in tests that
        // never put the host on screen.
        if (label->property("class").toString().startsWith(QStringLiteral("type-")) &&
            !label->isHidden()) {
            chips.push_back(label);
        }
    }
    return chips;
}

// Holds one section inside a plain host widget and records the queries its links open. Tests hand
// a model to `section_`, call show_host() first if they need layout, drawing or input, and then
// read the child widgets by object name or take the recorded queries with opened().
class SubjectSectionTest : public testing::ServerTest {
protected:
    SubjectSectionTest() {
        auto* layout = new QVBoxLayout(&host_);
        // Adding the section to the layout makes it a child of `host_`, which then owns and
        // deletes it; that is why `section_` is a bare pointer with no delete.
        layout->addWidget(section_);
        layout->addStretch();
        host_.resize(500, 900);
    }

    void TearDown() override {
        // Widgets handed to deferred deletion go now, not in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Pictures asked for by a test must have arrived or been abandoned by now. The deferred
        // deletions above run first, so requests that end with their widget are not counted.
        EXPECT_EQ(pending_requests(), 0u);
    }

    // Shown on the offscreen screen: the views lay out and draw their rows.
    void show_host() {
        host_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
    }

    QListView* list_view(const char* object_name) const {
        return section_->findChild<QListView*>(QString::fromLatin1(object_name));
    }

    // What the links opened, once the event loop has run them.
    std::vector<QString> opened() {
        QCoreApplication::processEvents();
        // Takes the queries and leaves the record empty, so successive cases in one test see just
        // their own.
        return std::exchange(opened_, {});
    }

    // Declared before `host_` so that it is destroyed after it: the section's callback writes
    // here, and the section lives as long as the host.
    std::vector<QString> opened_;
    QWidget host_;
    SubjectSection* section_ =
        new SubjectSection([this](const QString& query) { opened_.push_back(query); });
};

// Fills nearly all parts of one model and reads each back from its widget. The host is never
// shown, so the checks use isHidden(); isVisible() would be false for all of them.
TEST_F(SubjectSectionTest, ShowsTheNameChipsPartsAndRowsOfTheModel) {
    SubjectModel subject{.target = {PageKind::type, "fighting"},
                         .name = QStringLiteral("Pelea"),
                         .types = {"fighting"},
                         .note = QStringLiteral("En Escarlata / Púrpura"),
                         .facts = {{QStringLiteral("Generación"), QStringLiteral("I")}},
                         .description = QStringLiteral("Golpes y patadas."),
                         .attacking = {{QStringLiteral("Hace x2 a"), {"normal", "bug"}}},
                         .defending = {{QStringLiteral("Recibe x2 de"), {"psychic"}}},
                         .lists = {pokemon_list({subject_row(68, QStringLiteral("Machamp")),
                                                 subject_row(56, QStringLiteral("Mankey"),
                                                             QStringLiteral("(Oculta)"))})},
                         .variant = SpanishVariant::latin_america};
    section_->show(subject);

    EXPECT_EQ(section_->findChild<QLabel*>(QStringLiteral("SubjectName"))->text(), "Pelea");
    EXPECT_EQ(section_->findChild<QLabel*>(QStringLiteral("SubjectNote"))->text(),
              "En Escarlata / Púrpura");
    EXPECT_EQ(section_->findChild<QLabel*>(QStringLiteral("SubjectDescription"))->text(),
              "Golpes y patadas.");
    EXPECT_TRUE(section_->findChild<QLabel*>(QStringLiteral("SubjectFailure"))->isHidden());
    QStringList facts;
    for (QLabel* label :
         section_->findChild<QWidget*>(QStringLiteral("SubjectFacts"))->findChildren<QLabel*>()) {
        facts << label->text();
    }
    // The section adds the colon to the fact's name: "Generación" in the model is read back as
    // "Generación:", followed by its value.
    EXPECT_EQ(facts, QStringList({"Generación:", "I"}));
    // The model gives no changes, and a part with nothing to say is hidden rather than left empty.
    EXPECT_TRUE(section_->findChild<QWidget*>(QStringLiteral("SubjectChanges"))->isHidden());

    // The chips in the page's Spanish, each a link to its type's page, coloured by type.
    struct Chip {
        const char* part;
        QStringList texts;
    };
    for (const Chip& part :
         {Chip{"SubjectTypes", {"Pelea"}}, Chip{"SubjectAttacking", {"Normal", "Insecto"}},
          Chip{"SubjectDefending", {"Psíquico"}}}) {
        SCOPED_TRACE(part.part);
        const auto chips = chips_in(section_->findChild<QWidget*>(part.part));
        // An assertion, not an expectation, because the loop below indexes `part.texts` by the
        // chips' positions and must not run past its end.
        ASSERT_EQ(chips.size(), static_cast<std::size_t>(part.texts.size()));
        for (std::size_t i = 0; i < chips.size(); ++i) {
            EXPECT_EQ(chips[i]->text(), part.texts[static_cast<qsizetype>(i)]);
            EXPECT_EQ(chips[i]->toolTip(), "Ver " + chips[i]->text());
            EXPECT_EQ(chips[i]->accessibleName(), "Tipo " + chips[i]->text());
        }
    }
    const auto attacking = section_->findChild<QWidget*>(QStringLiteral("SubjectAttacking"));
    EXPECT_EQ(attacking->findChild<QLabel*>(QStringLiteral("RelationTitle"))->text(), "Hace x2 a");
    EXPECT_EQ(chips_in(attacking)[1]->property("class").toString(), "type-bug");

    // The rows by number, the note after the name, read as their accessible names.
    QListView* view = list_view("TypePokemonList");
    ASSERT_NE(view, nullptr);
    // The model lists Machamp (68) before Mankey (56), so this order can come only from sorting by
    // number.
    EXPECT_EQ(shown_rows(view), QStringList({"Mankey (Oculta)", "Machamp"}));
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
              "Mankey, número 56");
    // With uniform sizes Qt measures one row and uses that height for the rest, which keeps layout
    // cheap on a list of a thousand rows or more.
    EXPECT_TRUE(view->uniformItemSizes());
}

// Covers the two levels of failure: first the whole page's, then that of a single list on a page
// that otherwise loaded. The second show() must also clear the message left by the first.
TEST_F(SubjectSectionTest, FailuresShowInPlaceOfWhatCouldNotBeHad) {
    const QString failure = QStringLiteral("Info no disponible.");
    section_->show({.target = {PageKind::move, "thunderbolt"},
                    .name = QStringLiteral("Thunderbolt"),
                    .failure = failure});
    // This pointer is used again after the second show(), so the section has to keep the label
    // between pages instead of building a new one.
    QLabel* page_failure = section_->findChild<QLabel*>(QStringLiteral("SubjectFailure"));
    EXPECT_FALSE(page_failure->isHidden());
    EXPECT_EQ(page_failure->text(), failure);

    ListModel list = pokemon_list({});
    list.failure = failure;
    section_->show({.target = {PageKind::move, "thunderbolt"},
                    .name = QStringLiteral("Impactrueno"),
                    .lists = {list}});
    EXPECT_TRUE(page_failure->isHidden());
    QLabel* list_failure = section_->findChild<QLabel*>(QStringLiteral("ListFailure"));
    EXPECT_FALSE(list_failure->isHidden());
    EXPECT_EQ(list_failure->text(), failure);
    EXPECT_TRUE(list_view("TypePokemonList")->isHidden());
}

TEST_F(SubjectSectionTest, FilterNarrowsRowsByNameIgnoringCaseAndAccents) {
    section_->show({.target = {PageKind::ability, "cute-charm"},
                    .lists = {pokemon_list({subject_row(669, QStringLiteral("Flabébé")),
                                            subject_row(35, QStringLiteral("Clefairy")),
                                            subject_row(39, QStringLiteral("Jigglypuff")),
                                            subject_row(428, QStringLiteral("Lopunny"))})}});
    QListView* view = list_view("TypePokemonList");
    auto* filter = section_->findChild<QLineEdit*>(QStringLiteral("TypePokemonListFilter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->placeholderText(), "Filtrar…");
    struct Case {
        QString text;
        QStringList rows;
    };
    // The empty text gives all four rows by number: 35, 39, 428, 669. "flabebe" drops the accents,
    // "FLABÉ" changes case and keeps one, "y" matches inside or at the end of a name, and
    // "pikachu" matches nothing.
    for (const Case& c : {Case{"", {"Clefairy", "Jigglypuff", "Lopunny", "Flabébé"}},
                          Case{"flabebe", {"Flabébé"}}, Case{"FLABÉ", {"Flabébé"}},
                          Case{"y", {"Clefairy", "Jigglypuff", "Lopunny"}}, Case{"pikachu", {}}}) {
        SCOPED_TRACE(c.text.toStdString());
        filter->setText(c.text);
        EXPECT_EQ(shown_rows(view), c.rows);
    }
    // Another page starts unfiltered.
    section_->show({.target = {PageKind::ability, "static"},
                    .lists = {pokemon_list({subject_row(25, QStringLiteral("Pikachu"))})}});
    // This is the check that proves the reset: the last case left "pikachu" in the filter, and the
    // one row of the new page would pass that text anyway.
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_EQ(shown_rows(view), QStringList({"Pikachu"}));
}

TEST_F(SubjectSectionTest, RowsAndChipsOpenTheirPagesByClickEnterOrSpace) {
    section_->show({.target = {PageKind::move, "thunderbolt"},
                    .name = QStringLiteral("Rayo"),
                    .types = {"electric"},
                    .lists = {pokemon_list({subject_row(26, QStringLiteral("Raichu")),
                                            subject_row(25, QStringLiteral("Pikachu"))})}});
    show_host();
    QListView* view = list_view("TypePokemonList");
    QLabel* chip = chips_in(section_->findChild<QWidget*>(QStringLiteral("SubjectTypes"))).at(0);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(chip->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(chip->focusPolicy() & Qt::TabFocus);
    // Rows are sorted by number, so row 0 is Pikachu (25) and row 1 is Raichu (26), the reverse of
    // the model above. The index stays good through the cases because opening a link here just
    // records its query and leaves the list alone.
    const QModelIndex second = view->model()->index(1, 0);
    struct Case {
        const char* how;
        std::function<void()> activate;
        QString opened;
    };
    const std::vector<Case> cases = {
        {"click on a row",
         [&] {
             // Mouse events of an item view go to its viewport, and visualRect() answers in
             // viewport coordinates; the key events below go to the view itself and act on its
             // current row.
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(second).center());
         },
         "raichu"},
        {"Enter on a row",
         [&] {
             view->setCurrentIndex(second);
             QTest::keyClick(view, Qt::Key_Return);
         },
         "raichu"},
        {"Space on a row",
         [&] {
             view->setCurrentIndex(view->model()->index(0, 0));
             QTest::keyClick(view, Qt::Key_Space);
         },
         "pikachu"},
        {"click on a chip", [&] { QTest::mouseClick(chip, Qt::LeftButton); }, "type/electric"},
        {"Enter on a chip", [&] { QTest::keyClick(chip, Qt::Key_Enter); }, "type/electric"},
        {"Space on a chip", [&] { QTest::keyClick(chip, Qt::Key_Space); }, "type/electric"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.activate();
        // Comparing with a one-element list also catches a link that opens twice. Chips give a
        // query with its kind, "type/electric", while these rows give the bare name.
        EXPECT_EQ(opened(), std::vector<QString>{c.opened});
    }
}

// Answers a small picture at each of `count` addresses under `folder`, and gives the rows
// that show them.
std::vector<ListRowModel> pictured_rows(FakeServer& server, const std::string& folder, int count) {
    const std::string png = testing::png_bytes(96, 96, Qt::blue);
    std::vector<ListRowModel> rows;
    for (int number = 1; number <= count; ++number) {
        const std::string path = "/" + folder + "/" + std::to_string(number) + ".png";
        server.answer(path, Reply{.body = png, .content_type = "image/png"});
        ListRowModel row = subject_row(number, QStringLiteral("Pokémon %1").arg(number));
        // The server is given the path with its leading slash, but url() takes it without:
        // "/scrolled/1.png" is passed as "scrolled/1.png".
        row.picture_url = server.url(path.substr(1));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Counts requests, not distinct addresses, so a picture asked for twice raises the number. The
// scrolling test relies on this to notice a repeat.
std::size_t requests_under(const FakeServer& server, const std::string& folder) {
    const auto targets = server.request_targets();
    return static_cast<std::size_t>(std::count_if(
        targets.begin(), targets.end(),
        [&folder](const std::string& target) { return target.starts_with("/" + folder + "/"); }));
}

// Matches the whole path, so a request for "/scrolled/11.png" does not pass for "/scrolled/1.png".
bool was_asked(const FakeServer& server, const std::string& path) {
    const auto targets = server.request_targets();
    return std::find(targets.begin(), targets.end(), path) != targets.end();
}

TEST_F(SubjectSectionTest, PicturesAreAskedOnlyForTheRowsInView) {
    constexpr int ROWS = 1300;
    ListModel list = pokemon_list(pictured_rows(server(), "scrolled", ROWS));
    list.pictures = true;
    section_->show({.target = {PageKind::ability, "pressure"}, .lists = {list}});
    show_host();
    QListView* view = list_view("TypePokemonList");
    // The first rows in view are asked for, and come.
    ASSERT_TRUE(QTest::qWaitFor([this] { return was_asked(server(), "/scrolled/1.png"); }));
    // Waiting for the first request has to come before this: the pending count is also zero before
    // anything has been asked.
    ASSERT_TRUE(QTest::qWaitFor([] { return pending_requests() == 0; }));
    const QPixmap first = view->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(first.toImage().pixelColor(first.width() / 2, first.height() / 2), QColor(Qt::blue));
    // The view is a dozen rows high, and asks for those only.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    const std::size_t at_top = requests_under(server(), "scrolled");
    // The bound is twice the rows shown, which leaves room for rows drawn partly or during layout
    // yet stays far below 1300.
    EXPECT_LE(at_top, static_cast<std::size_t>(2 * SubjectList::SHOWN_ROWS));
    EXPECT_FALSE(was_asked(server(), "/scrolled/" + std::to_string(ROWS) + ".png"));

    view->scrollToBottom();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return was_asked(server(), "/scrolled/" + std::to_string(ROWS) + ".png"); }));
    ASSERT_TRUE(QTest::qWaitFor([] { return pending_requests() == 0; }));
    const std::size_t after_scroll = requests_under(server(), "scrolled");
    EXPECT_LE(after_scroll, at_top + 2 * SubjectList::SHOWN_ROWS);
    // Each address once: scrolling back asks for nothing again.
    view->scrollToTop();
    // Drawn at once, and the asks of that drawing made.
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(requests_under(server(), "scrolled"), after_scroll);
}

TEST_F(SubjectSectionTest, ShowingAnotherPageAbandonsTheListsPictures) {
    ListModel list = pokemon_list(pictured_rows(server(), "abandoned", 40));
    list.pictures = true;
    const testing::AnswerGate gate;
    std::vector<std::string> paths;
    for (int number = 1; number <= 40; ++number) {
        paths.push_back("/abandoned/" + std::to_string(number) + ".png");
    }
    // The pictures are held back: their requests are under way when the page changes.
    server().hold(paths, gate);
    section_->show({.target = {PageKind::ability, "pressure"}, .lists = {list}});
    show_host();
    ASSERT_TRUE(QTest::qWaitFor([this] { return was_asked(server(), "/abandoned/1.png"); }));
    // Shows that there is something to abandon; without it the zero below could hold for a list
    // that never asked.
    EXPECT_GT(pending_requests(), 0u);

    section_->show({.target = {PageKind::ability, "static"}, .lists = {list}});
    // No event loop runs between show() and this check, so the requests must be dropped within
    // show() itself. The gate is still closed, so the count cannot have fallen because answers
    // arrived.
    EXPECT_EQ(pending_requests(), 0u);
    gate.release();
}

TEST_F(SubjectSectionTest, PageViewShowsTheSubjectInPlaceOfThePokemonSections) {
    PageView view([](const QString&) {}, [](const MoveRowModel&) {}, [](bool) {},
                  [](const std::string&) {});
    // As the window does after its first frame.
    view.make_sections();
    auto* subject = view.findChild<QWidget*>(QStringLiteral("SubjectSection"));
    auto* head = view.findChild<QWidget*>(QStringLiteral("HeadSection"));
    Page pokemon;
    pokemon.head.record = true;
    pokemon.head.name_line = QStringLiteral("Pikachu");
    pokemon.abilities.visible = true;
    Page move;
    move.subject =
        SubjectModel{.target = {PageKind::move, "thunderbolt"}, .name = QStringLiteral("Rayo")};
    // The Pokémon comes both before and after the move, so the switch is checked in both
    // directions and a section left hidden by the move's page would be noticed.
    for (const Page* page : {&pokemon, &move, &pokemon}) {
        const bool is_subject = page->subject.has_value();
        SCOPED_TRACE(is_subject ? "move" : "pokemon");
        view.show(*page, PagePictures{});
        EXPECT_EQ(subject->isHidden(), !is_subject);
        EXPECT_EQ(head->isHidden(), is_subject);
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("AbilitiesSection"))->isHidden(),
                  is_subject);
    }
}

}  // namespace
}  // namespace velmoria
