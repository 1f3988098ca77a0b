// Every mention of a type, an ability or a move on the Pokémon's page is a link to its
// page: the type chips of the head, the match-up rows and the counters, the ability
// chips, a move's name in the move table (a click elsewhere on its row still opens the
// move box) and the link in the move box.
#include "service_fixture.h"
#include "window_fixture.h"

#include "page/page_model.h"
#include "window/sections/page_view.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHeaderView>
#include <QTest>

namespace velmoria {
namespace {

using testing::ModalAnswerer;
using testing::WindowTest;

constexpr SpanishVariant LINKS_SPANISH = SpanishVariant::spain;

// Pikachu's page with one of each mention.
Page linked_page() {
    Page page;
    page.head.record = true;
    page.head.name_line = QStringLiteral("Pikachu");
    page.head.types = {type_chip_model("electric", LINKS_SPANISH)};
    page.abilities = {
        .visible = true,
        .chips = {{QStringLiteral("Electricidad Estática"), QStringLiteral("Puede paralizar."),
                   QStringLiteral("ability/static")}}};
    page.weaknesses.rows = {{type_chip_model("ground", LINKS_SPANISH), QStringLiteral("(x2.0)")}};
    page.resistances.rows = {{type_chip_model("steel", LINKS_SPANISH), QStringLiteral("(x0.5)")}};
    page.counters.rows = {{.type = type_chip_model("water", LINKS_SPANISH),
                           .names = {LinkModel{.text = QStringLiteral("Squirtle")}}}};
    MoveRowModel move{.level = 1,
                      .name = QStringLiteral("Impactrueno"),
                      .identifier = "thunder-shock",
                      .url = "https://pokeapi.co/api/v2/move/84/",
                      .type = type_chip_model("electric", LINKS_SPANISH),
                      .category = QStringLiteral("Especial"),
                      .power = QStringLiteral("40"),
                      .accuracy = QStringLiteral("100"),
                      .pp = QStringLiteral("30"),
                      .accessible_text = QStringLiteral("Impactrueno, nivel 1")};
    page.moves = {.game = "red-blue",
                  .tabs = {{.name = QStringLiteral("level-up"),
                            .title = QStringLiteral("Nivel (1)"),
                            .rows = {move},
                            .filled = 1}}};
    return page;
}

// The first chip link of a section: a label with a tool tip that is not its title.
QLabel* first_chip(const QWidget* view, const char* section) {
    for (QLabel* label :
         view->findChild<QWidget*>(QString::fromLatin1(section))->findChildren<QLabel*>()) {
        if (label->focusPolicy() & Qt::TabFocus) {
            return label;
        }
    }
    return nullptr;
}

class PageLinksTest : public ::testing::Test {
protected:
    PageLinksTest() {
        view_.resize(900, 1400);
        view_.show(linked_page(), PagePictures{});
        view_.QWidget::show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
    }

    std::vector<QString> opened() {
        // Links open once the event that activated them has been handled.
        QCoreApplication::processEvents();
        return std::exchange(opened_, {});
    }

    std::vector<QString> opened_;
    std::vector<QString> moves_opened_;
    PageView view_{[this](const QString& query) { opened_.push_back(query); },
                   [this](const MoveRowModel& move) { moves_opened_.push_back(move.name); },
                   [](bool) {}, [](const std::string&) {}};
};

TEST_F(PageLinksTest, ChipsOpenTheirTypeOrAbilityPage) {
    struct Case {
        const char* section;
        QString query;
        QString tool_tip;
        QString accessible_name;
    };
    const std::vector<Case> cases = {
        {"HeadSection", "type/electric", "Ver Eléctrico", "Tipo Eléctrico"},
        {"WeaknessesSection", "type/ground", "Ver Tierra", "Tipo Tierra"},
        {"ResistancesSection", "type/steel", "Ver Acero", "Tipo Acero"},
        {"CountersSection", "type/water", "Ver Agua", "Tipo Agua"},
        // The ability keeps its description as its tool tip.
        {"AbilitiesSection", "ability/static", "Puede paralizar.", "Electricidad Estática"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        QLabel* chip = first_chip(&view_, c.section);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->toolTip(), c.tool_tip);
        EXPECT_EQ(chip->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(chip->accessibleName(), c.accessible_name);
        EXPECT_EQ(chip->accessibleDescription(), "Ver " + chip->text());
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(opened(), std::vector<QString>{c.query});
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(chip, key);
            EXPECT_EQ(opened(), std::vector<QString>{c.query});
        }
        // A screen reader sees a link that it can press.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chip);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Link);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(opened(), std::vector<QString>{c.query});
    }
    // The type chips keep the look's hook.
    EXPECT_EQ(first_chip(&view_, "HeadSection")->property("class").toString(), "type-electric");
}

TEST_F(PageLinksTest, MoveNameOpensTheMovePageAndTheRestOfTheRowTheBox) {
    auto* table = view_.findChild<QTableView*>(QStringLiteral("MovesTable"));
    ASSERT_NE(table, nullptr);
    const QRect name = table->visualRect(table->model()->index(0, 1));
    const QRect power = table->visualRect(table->model()->index(0, 4));
    struct Case {
        const char* where;
        QPoint point;
        bool page;
    };
    const std::vector<Case> cases = {
        {"on the name", QPoint(name.left() + 10, name.center().y()), true},
        {"beside the name", QPoint(name.right() - 4, name.center().y()), false},
        {"on the power", power.center(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mouseMove(table->viewport(), c.point);
        EXPECT_EQ(table->viewport()->cursor().shape() == Qt::PointingHandCursor, c.page);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(opened(),
                  c.page ? std::vector<QString>{"move/thunder-shock"} : std::vector<QString>{});
        EXPECT_EQ(std::exchange(moves_opened_, {}),
                  c.page ? std::vector<QString>{} : std::vector<QString>{"Impactrueno"});
    }
    // Enter on the row opens the box, as before.
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 1));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(moves_opened_, std::vector<QString>{"Impactrueno"});
    EXPECT_TRUE(opened().empty());
}

class MoveBoxLinkTest : public WindowTest {};

TEST_F(MoveBoxLinkTest, BoxLinkClosesTheBoxAndOpensTheMovePage) {
    testing::answer_json(
        server(), "/api/v2/move/38/",
        {{"name", "double-edge"},
         {"power", 120},
         {"type", {{"name", "normal"}}},
         {"damage_class", {{"name", "physical"}}},
         {"names", json::array({{{"name", "Doble Filo"}, {"language", {{"name", "es"}}}}})}});
    PokemonInfo tauros;
    tauros.name = "Tauros";
    tauros.id = 128;
    tauros.moves = {{"double-edge", 1, server().url("api/v2/move/38/")}};
    VelmoraApp& w = window_showing(tauros);
    ModalAnswerer answerer;
    QString link_text;
    answerer.on_box([&link_text](QMessageBox& box) {
        auto* link = box.findChild<QPushButton*>(QStringLiteral("MovePageLink"));
        ASSERT_NE(link, nullptr);
        link_text = link->text();
        link->click();
    });
    click_cell(parts(w).moves_table, 0, 2);
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(link_text, "Ver la página de Doble Filo");
    // The page opens once the box is gone, through the search.
    QCoreApplication::processEvents();
    EXPECT_EQ(parts(w).search_input->text(), "move/double-edge");
    EXPECT_TRUE(testing::settle_page(w));
}

}  // namespace
}  // namespace velmoria
