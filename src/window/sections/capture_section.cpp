#include "window/sections/capture_section.h"

#include "window/page_links.h"
#include "window/page_widgets.h"

namespace velmoria {
namespace {

// One game a line, as the places stand: a game's name can be long ("Espada: La isla de
// la armadura / Escudo: La isla de la armadura"), and two to a row would widen the page.
constexpr int GAME_COLUMNS = 1;

}  // namespace

CaptureSection::CaptureSection(const OpenGame& open_game)
    : TitledSection(QStringLiteral("Ubicación y captura:"), QStringLiteral("CaptureInfoTitleLabel"),
                    row_list(QBoxLayout::TopToBottom), false),
      note_(new QLabel),
      games_(new LinkRow(
          new QLabel(QStringLiteral("Se captura en:")),
          [open_game](const QString& version_group) { open_game(version_group.toStdString()); })) {
    note_->setObjectName(QStringLiteral("CaptureNoteLabel"));
    note_->setWordWrap(true);
    note_->hide();
    games_->setObjectName(QStringLiteral("CaptureGamesRow"));
    games_->head()->setObjectName(QStringLiteral("CaptureGamesLabel"));
    games_->hide();
    auto* layout = static_cast<QBoxLayout*>(body()->layout());
    layout->addWidget(note_);
    layout->addWidget(games_);
}

void CaptureSection::show(const CaptureModel& capture) {
    // A long line wraps; short ones, most of them, stay on one line and skip the costlier
    // layouts of wrapped text.
    const auto show_line = [](QLabel* line, const CaptureLineModel& model) {
        line->setWordWrap(model.wraps);
        line->setText(model.text);
    };
    show_rows(
        lines_, static_cast<QBoxLayout*>(body()->layout()), capture.lines,
        [&show_line](const CaptureLineModel& model) {
            QLabel* line = new OneLineLabel;
            show_line(line, model);
            return line;
        },
        show_line);
    note_->setText(capture.note);
    note_->setVisible(!capture.note.isEmpty());
    std::vector<LinkModel> games;
    games.reserve(capture.games.size());
    for (const GameLinkModel& game : capture.games) {
        games.push_back(game.link);
    }
    games_->show_links(games, GAME_COLUMNS);
    games_->setVisible(!games.empty());
    const bool any = !capture.lines.empty() || !capture.note.isEmpty();
    show_parts(any, any, false);
}

}  // namespace velmoria
