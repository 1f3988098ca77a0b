#include "window/sections/evolution_section.h"

#include "window/evolution_tree.h"
#include "window/page_widgets.h"

namespace velmoria {
namespace {

// What tells pictures apart: 0 for none to be had, -1 for one that loads.
std::vector<qint64> picture_keys(const std::vector<PagePicture>& pictures) {
    std::vector<qint64> keys;
    for (const PagePicture& picture : pictures) {
        keys.push_back(picture.picture && !picture.picture->isNull() ? picture.picture->cacheKey()
                       : picture.loading                             ? -1
                                                                     : 0);
    }
    return keys;
}

}  // namespace

EvolutionSection::EvolutionSection(OpenPokemon open)
    : TitledSection(QStringLiteral("Cadena evolutiva:"), QStringLiteral("ResultTitleLabel"),
                    new SideScroller, true),
      open_(std::move(open)),
      scroller_(static_cast<SideScroller*>(body())) {}

void EvolutionSection::show(const EvolutionModel& evolution,
                            const std::vector<PagePicture>& pictures) {
    const bool any = !evolution.stages.empty();
    show_parts(any, any, any);
    std::vector<qint64> keys = picture_keys(pictures);
    if (!any || (evolution == shown_ && keys == shown_pictures_ && scroller_->widget())) {
        return;
    }
    const auto show_picture = [&pictures](QLabel* box, std::size_t stage) {
        const PagePicture shown = stage < pictures.size() ? pictures[stage] : PagePicture{};
        if (shown.picture && !shown.picture->isNull()) {
            box->setPixmap(*shown.picture);
        } else {
            box->setPixmap(QPixmap());
            box->setText(shown.loading ? QString() : QStringLiteral("?"));
        }
    };
    if (evolution == shown_ && scroller_->widget() &&
        picture_boxes_.size() == evolution.stages.size()) {
        for (std::size_t i = 0; i < picture_boxes_.size(); ++i) {
            if (i >= shown_pictures_.size() || keys[i] != shown_pictures_[i]) {
                show_picture(picture_boxes_[i], i);
            }
        }
        shown_pictures_ = std::move(keys);
        return;
    }
    std::vector<QWidget*> stage_widgets;
    picture_boxes_.clear();
    for (std::size_t i = 0; i < evolution.stages.size(); ++i) {
        const QString& name = evolution.names[i];
        auto* picture = new QLabel;
        picture->setAccessibleName(name);
        picture->setFixedSize(80, 80);
        picture->setScaledContents(true);
        show_picture(picture, i);
        picture_boxes_.push_back(picture);
        // The stage opens its Pokémon; the shown one's stage is marked instead.
        stage_widgets.push_back(new StageLink(picture, name, evolution.current[i], open_));
    }
    // The tree before goes with this (links open their Pokémon from the event loop, never
    // from inside a stage's own event). Wider than the page only for a chain longer than
    // any the service has, the tree then scrolls on its own.
    scroller_->setWidget(evolution_tree(evolution.stages, evolution.conditions, stage_widgets));
    // Its size follows the tree's, which the page's layout must ask for again.
    scroller_->updateGeometry();
    shown_ = evolution;
    shown_pictures_ = std::move(keys);
}

}  // namespace velmoria
