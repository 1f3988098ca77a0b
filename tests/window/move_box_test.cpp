// The move details box: a click on a move row shows the move's details from the answer
// the table took (or fetches it when the table has none), with "-" where a value is
// missing, and its name, type and description in the chosen Spanish.
#include "service_fixture.h"
#include "window_fixture.h"

#include "sample_answers.h"

#include <QStatusBar>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::ModalAnswerer;
using testing::WindowTest;

// Puts a one-move Tauros page in the window, clicks cells of its move table and checks the boxes
// collected by ModalAnswerer, along with the status line and the requests the fake service
// received. The move's answer is looked up by path, so it is set before the window is made, except
// where a failed first request is wanted. The request log is cleared between making the window and
// clicking, so that what it holds afterwards was caused by the click.
const std::string MOVE_PATH = "/api/v2/move/38/";

class MoveBoxTest : public WindowTest {
protected:
    // The address passed here is MOVE_PATH without its leading slash. The two have to change
    // together, or the row would ask for a path the tests never answer.
    VelmoraApp& window_with_one_move() {
        return window_showing(tauros({{"double-edge", 1, server().url("api/v2/move/38/")}}));
    }

    // Takes the moves by value and moves them into the record. The remaining fields keep their
    // defaults, so a test decides nothing but the rows.
    static PokemonInfo tauros(std::vector<LevelUpMove> moves) {
        PokemonInfo record;
        record.name = "Tauros";
        record.id = 128;
        record.moves = std::move(moves);
        return record;
    }
};

struct MoveCase {
    std::string name;
    // The three values are json rather than int so that a case can hold a number, null or a member
    // to leave out.
    json power;
    json accuracy;
    json pp;
    QString shown_power;
    QString shown_accuracy;
    QString shown_pp;
};

class MoveValuesTest : public MoveBoxTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveValuesTest, BoxShowsTheDetailsWithDashesForMissingValues) {
    json move = {
        {"name", "double-edge"},
        {"type", {{"name", "normal"}}},
        {"damage_class", {{"name", "physical"}}},
        {"flavor_text_entries", json::array({testing::entry("Un placaje\ntemerario.", "es")})}};
    // A discarded value leaves its member out of the answer, while null is written as null, so
    // both ways of lacking a value are covered.
    for (const auto& [member, value] :
         {std::pair{"power", GetParam().power}, std::pair{"accuracy", GetParam().accuracy},
          std::pair{"pp", GetParam().pp}}) {
        if (!value.is_discarded()) {
            move[member] = value;
        }
    }
    answer_json(server(), MOVE_PATH, move);
    VelmoraApp& w = window_with_one_move();
    ModalAnswerer answerer;
    click_cell(parts(w).moves_table, 0, 1);

    ASSERT_EQ(answerer.boxes().size(), 1u);
    const auto& box = answerer.boxes()[0];
    EXPECT_EQ(box.title, "Detalle: Double edge");
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.parent, &w);
    // The answer has no "names", so the title is made from the identifier: "double-edge" becomes
    // "Double edge". The line break in the description turns into a space. The percent sign is
    // fixed text after the accuracy, so a missing accuracy reads "-%".
    EXPECT_EQ(box.text,
              "<h3>Double edge</h3><p><b>Tipo:</b> Normal<br><b>Categoría:</b> "
              "Físico<br><b>Potencia:</b> " +
                  GetParam().shown_power + "<br><b>Precisión:</b> " + GetParam().shown_accuracy +
                  "%<br><b>PP:</b> " + GetParam().shown_pp +
                  "</p><hr><p>Un placaje temerario.</p>");
    // From the answer the table took: nothing to load, the status line as it was.
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Tauros");
}

// Discarded differs from null, which is a value of its own and would be stored in the answer.
const json MISSING = json(json::value_t::discarded);

// Zero power and accuracy read as missing: 0, 0, 5 gives "-", "-", "5". The case names become part
// of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, MoveValuesTest,
                         ::testing::Values(MoveCase{"AllValues", 120, 100, 15, "120", "100", "15"},
                                           MoveCase{"StatusMoveWithoutPowerOrAccuracy", nullptr,
                                                    nullptr, 20, "-", "-", "20"},
                                           MoveCase{"ZeroPowerAndAccuracy", 0, 0, 5, "-", "-", "5"},
                                           MoveCase{"NullPp", 40, 90, nullptr, "40", "90", "-"},
                                           MoveCase{"MissingMembers", MISSING, MISSING, MISSING,
                                                    "-", "-", "-"}),
                         [](const auto& test_case) { return test_case.param.name; });

TEST_F(MoveBoxTest, EveryCellOfARowOpensItsMoveFromTheAnswerTheTableTook) {
    answer_json(server(), MOVE_PATH,
                {{"power", 120}, {"accuracy", 100}, {"pp", 15}, {"type", {{"name", "normal"}}}});
    VelmoraApp& w = window_with_one_move();
    // The page has to settle before the log is cleared, or the table's own request could still
    // arrive and be counted as the click's.
    ASSERT_TRUE(testing::settle_page(w));
    ModalAnswerer answerer;
    server().reset_requests();
    click_cell(parts(w).moves_table, 0, 0);
    click_cell(parts(w).moves_table, 0, 1);
    ASSERT_EQ(answerer.boxes().size(), 2u);
    EXPECT_EQ(answerer.boxes()[0].text, answerer.boxes()[1].text);
    EXPECT_TRUE(server().requests().empty());
}

struct RetriedMoveCase {
    std::string name;
    testing::Reply second_answer;
    QString box;  // what the box's text holds
};

// Each case starts from the same failed row and differs in what the second request receives.
class RetriedMoveTest : public MoveBoxTest,
                        public ::testing::WithParamInterface<RetriedMoveCase> {};

// A row whose move's answer failed (the table shows dashes) is asked again when clicked,
// in the background: the window goes on, and the box opens once the answer comes, with
// the move or with "Info no disponible.".
TEST_P(RetriedMoveTest, AFailedMoveIsAskedAgainAndItsBoxOpensWhenTheAnswerComes) {
    VelmoraApp& w = window_with_one_move();  // the fake service has no such move: 404
    // The table marks a missing value with a long dash, the box with a plain hyphen.
    ASSERT_EQ(cell(parts(w).moves_table, 0, 3), "—");
    // The lambda shares ownership of the list, so a message sent after the test body has ended,
    // while the window still exists, has somewhere to go.
    auto messages = std::make_shared<QStringList>();
    QObject::connect(w.statusBar(), &QStatusBar::messageChanged,
                     [messages](const QString& message) { messages->append(message); });
    // The parameter is const, so the delay is set on a copy.
    testing::Reply second = GetParam().second_answer;
    // The 300 ms leave time to check the window between the click and the answer.
    second.delay = std::chrono::milliseconds(300);
    server().answer(MOVE_PATH, second);
    ModalAnswerer answerer;
    server().reset_requests();
    click_cell(parts(w).moves_table, 0, 1);
    // The click returned at once: the answer is still to come.
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Cargando Double edge...");
    // The wait runs the event loop, which lets the answer arrive, and ends as soon as a box is
    // there. The minute is just the limit for a failing run.
    ASSERT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.boxes().empty(); }, 60'000));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_TRUE(answerer.boxes()[0].text.contains(GetParam().box))
        << answerer.boxes()[0].text.toStdString();
    EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Information);
    // Comparing the whole list also shows that one click sends one request.
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{MOVE_PATH});
    EXPECT_EQ(messages->front(), "Cargando Double edge...");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Tauros");
}

// A second failure still opens an information box, so both cases share the icon check in the test.
INSTANTIATE_TEST_SUITE_P(
    Answers, RetriedMoveTest,
    ::testing::Values(
        RetriedMoveCase{"FailsAgain",
                        testing::Reply{.status = 404, .body = "Not Found", .content_type = "text"},
                        "Info no disponible."},
        RetriedMoveCase{"AnswersNow",
                        testing::Reply{.body = R"({"name":"double-edge","power":120,"accuracy":100,
                            "pp":15,"type":{"name":"normal"},"damage_class":{"name":"physical"}})"},
                        "<b>Potencia:</b> 120<br>"}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(MoveBoxTest, RowWithoutAddressDoesNothing) {
    VelmoraApp& w = window_showing(tauros({{"tackle", 1, ""}}));
    // The line is compared with what it was before the click, so the test does not depend on its
    // wording.
    const QString status = w.statusBar()->currentMessage();
    ModalAnswerer answerer;
    server().reset_requests();
    click_cell(parts(w).moves_table, 0, 0);
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_EQ(w.statusBar()->currentMessage(), status);
    EXPECT_TRUE(server().requests().empty());
}

// The box text is HTML, so markup from the service has to be escaped. Even text that already looks
// escaped is escaped again: "&amp;" becomes "&amp;amp;" and is displayed as it was sent.
TEST_F(MoveBoxTest, ServiceTextInTheBoxIsShownLiterally) {
    answer_json(server(), MOVE_PATH,
                {{"pp", 5},
                 {"type", {{"name", "<b>x"}}},
                 {"flavor_text_entries", json::array({testing::entry("<script>&amp;", "es")})}});
    VelmoraApp& w = window_with_one_move();
    ModalAnswerer answerer;
    click_cell(parts(w).moves_table, 0, 1);
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_TRUE(answerer.boxes()[0].text.contains("<b>Tipo:</b> &lt;b&gt;x<br>"));
    EXPECT_TRUE(answerer.boxes()[0].text.endsWith("<hr><p>&lt;script&gt;&amp;amp;</p>"));
}

// The service's own Thunderbolt, from the sample beside the project.
TEST_F(MoveBoxTest, TheBoxNamesTheMoveAndItsTypeInTheChosenSpanish) {
    VELMORIA_NEEDS_SAMPLE();
    const auto name_in = [](const json& answer, const std::string& language) {
        return QString::fromStdString(testing::sample_name(answer, language));
    };
    const json thunderbolt = testing::sample_answer("move/85");
    const json electric = testing::sample_answer("type/13");
    // Thunderbolt is served at the path of the row called "double-edge", so a title with
    // Thunderbolt's name can come only from the answer and not from the row.
    answer_json(server(), MOVE_PATH, thunderbolt);
    VelmoraApp& w = window_with_one_move();
    for (const auto& [variant, language] : {std::pair{SpanishVariant::spain, "es"},
                                            std::pair{SpanishVariant::latin_america, "es-419"}}) {
        // The variant changes on the open window, so the second round checks that a page already
        // shown follows the new choice.
        w.set_spanish_variant(variant);
        // A new answerer for each round starts with no boxes, so the count of one holds both
        // times.
        ModalAnswerer answerer;
        click_cell(parts(w).moves_table, 0, 1);
        ASSERT_EQ(answerer.boxes().size(), 1u);
        EXPECT_EQ(answerer.boxes()[0].title, "Detalle: " + name_in(thunderbolt, language));
        EXPECT_TRUE(answerer.boxes()[0].text.startsWith("<h3>" + name_in(thunderbolt, language) +
                                                        "</h3><p><b>Tipo:</b> " +
                                                        name_in(electric, language) + "<br>"))
            << answerer.boxes()[0].text.toStdString();
    }
}

}  // namespace
}  // namespace velmoria
