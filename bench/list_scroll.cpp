// Scrolling a long list of a move's, an ability's or a type's page: 1,300 rows (as many
// as the Pokémon that learn Protección), each with its small picture, in the real
// section under the light look, offscreen. One frame is the list scrolled by a page of
// rows and drawn again (QWidget::grab of the list's view, which draws the rows in view);
// at the end the list goes back to the top. Target: under 16 ms a frame. No request is
// made: the pictures are put in the list's model beforehand, and the event loop, from
// which the list would ask for them, never runs.
#include "window/sections/subject_list.h"
#include "window/sections/subject_list_model.h"
#include "window/sections/subject_section.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace velmoria {
namespace {

constexpr int LIST_ROWS = 1300;

SubjectModel long_list_page() {
    ListModel list;
    list.title = QStringLiteral("Lo aprenden (1300)");
    list.object_name = QStringLiteral("LearnersList");
    list.pictures = true;
    for (int number = 1; number <= LIST_ROWS; ++number) {
        ListRowModel row;
        row.query = "pokemon-" + std::to_string(number);
        row.number = number;
        row.name = QStringLiteral("Pokémon número %1").arg(number);
        row.note = number % 7 == 0 ? QStringLiteral("(Oculta)") : QString();
        row.picture_url = "http://127.0.0.1:9/" + std::to_string(number);
        row.accessible_name = QStringLiteral("Pokémon %1").arg(number);
        list.rows.push_back(std::move(row));
    }
    SubjectModel page;
    page.target = {PageKind::move, "protect"};
    page.name = QStringLiteral("Protección");
    page.types = {"normal"};
    page.lists = {list};
    return page;
}

void scroll_a_page_and_draw(benchmark::State& state) {
    SubjectSection section([](const QString&) {});
    const SubjectModel page = long_list_page();
    section.show(page);
    section.resize(600, 800);
    section.QWidget::show();
    auto* view = section.findChild<QListView*>(QStringLiteral("LearnersList"));
    auto* filter = static_cast<QSortFilterProxyModel*>(view->model());
    auto* rows = static_cast<SubjectListModel*>(filter->sourceModel());
    QPixmap sprite(LIST_PICTURE_BOX);
    sprite.fill(Qt::darkCyan);
    for (const ListRowModel& row : page.lists[0].rows) {
        rows->set_picture(row.picture_url, sprite);
    }
    QScrollBar* bar = view->verticalScrollBar();
    view->grab();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(view->grab());
    }
    state.counters["rows_in_view"] = bar->pageStep();
}

BENCHMARK(scroll_a_page_and_draw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace velmoria

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFile look(QStringLiteral(VELMORIA_STYLES_DIR "/light.qss"));
    if (look.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromUtf8(look.readAll()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
