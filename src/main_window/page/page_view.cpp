/*
 * Builds the result page as one column of sections and fills them from a page model. The
 * constructor creates the sections, names them for look-up or styling, stacks them in the layout
 * and shows an empty page. From then on show hands each section its own part of the model, so the
 * widgets stay the same from page to page and only their content changes.
 */
#include "page_view.h"

#include "abilities_section.h"
#include "capture_section.h"
#include "counters_section.h"
#include "entry_section.h"
#include "evolution_section.h"
#include "head_section.h"
#include "multiplier_section.h"
#include "name_row.h"
#include "start_section.h"
#include "stats_section.h"

#include <QVBoxLayout>

namespace velmoria {

// The sections are made without a parent; adding them to the layout, which is already installed on
// this widget, makes the page their parent and so their owner. The open callback goes to several
// sections and is passed on as it is, while open_move has a single user and is moved.
PageView::PageView(const OpenPokemon& open, OpenMove open_move)
    : layout_(new QVBoxLayout(this)),
      start_(new StartSection(open)),
      head_(new HeadSection(open)),
      forms_(new NameRow(forms_model({}, {}), open)),
      entry_(new EntrySection),
      abilities_(new AbilitiesSection),
      stats_(new StatsSection),
      weaknesses_(new MultiplierSection(QStringLiteral("Debilidades (x2 / x4):"), false)),
      resistances_(new MultiplierSection(QStringLiteral("Resistencias e inmunidades:"), true)),
      counters_(new CountersSection(open)),
      evolution_(new EvolutionSection(open)),
      moves_(new MovesSection(std::move(open_move))),
      capture_(new CaptureSection) {
    setObjectName(QStringLiteral("ResultPage"));
    layout_->setAlignment(Qt::AlignTop);
    start_->setObjectName(QStringLiteral("StartSection"));
    head_->setObjectName(QStringLiteral("HeadSection"));
    forms_->setObjectName(QStringLiteral("FormsRow"));
    abilities_->setObjectName(QStringLiteral("AbilitiesSection"));
    stats_->setObjectName(QStringLiteral("StatsSection"));
    weaknesses_->setObjectName(QStringLiteral("WeaknessesSection"));
    resistances_->setObjectName(QStringLiteral("ResistancesSection"));
    counters_->setObjectName(QStringLiteral("CountersSection"));
    evolution_->setObjectName(QStringLiteral("EvolutionSection"));
    moves_->setObjectName(QStringLiteral("MovesSection"));
    capture_->setObjectName(QStringLiteral("CaptureSection"));
    // The order of this list is the order on the page from top to bottom.
    for (QWidget* section : std::initializer_list<QWidget*>{
             start_, head_, forms_, entry_, abilities_, stats_, weaknesses_, resistances_,
             counters_, evolution_, moves_, capture_}) {
        layout_->addWidget(section);
    }
    // Puts the sections in the state of an empty page, so that no section waits unfilled for the
    // first real one.
    show(Page{}, PagePictures{});
}

void PageView::show(const Page& page, const PagePictures& pictures) {
    start_->show(page.start);
    // The start page says what to do instead of showing an empty head.
    head_->setVisible(!page.start.visible);
    // The head is filled even while hidden, so its content matches the page when it becomes
    // visible.
    head_->show(page.head, page.suggestions, pictures.head);
    forms_->show(page.forms);
    entry_->show(page.entry);
    abilities_->show(page.abilities);
    stats_->show(page.stats);
    weaknesses_->show(page.weaknesses);
    resistances_->show(page.resistances);
    counters_->show(page.counters);
    evolution_->show(page.evolution, pictures.stages);
    moves_->show(page.moves);
    capture_->show(page.capture);
}

}  // namespace velmoria
