/*
 * Stacks the result page's sections in one column and brings them up to date from a Page. The
 * constructor makes the start section alone; make_sections() adds the others, called directly,
 * through an accessor such as head_section(), or by show() when a page needs them. show() takes
 * the last page out of shown_, compares it part by part with the new one, passes on what differs
 * and stores the new page at the end. An empty shown_ makes every comparison count as a change,
 * which is how newly made sections get filled.
 */
#include "window/sections/page_view.h"

#include "window/sections/abilities_section.h"
#include "window/sections/capture_section.h"
#include "window/sections/counters_section.h"
#include "window/sections/entry_section.h"
#include "window/sections/evolution_section.h"
#include "window/sections/head_section.h"
#include "window/sections/multiplier_section.h"
#include "window/sections/name_row.h"
#include "window/sections/start_section.h"
#include "window/sections/stats_section.h"
#include "window/sections/subject_section.h"

#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace velmoria {

PageView::PageView(const OpenPokemon& open, OpenMove open_move, ShowShiny show_shiny,
                   const OpenGame& open_game)
    : open_(open),
      open_move_(std::move(open_move)),
      show_shiny_(std::move(show_shiny)),
      open_game_(open_game),
      layout_(new QVBoxLayout(this)),
      start_(new StartSection(open)) {
    setObjectName(QStringLiteral("ResultPage"));
    layout_->setAlignment(Qt::AlignTop);
    start_->setObjectName(QStringLiteral("StartSection"));
    layout_->addWidget(start_);
    // Also fills shown_, which shown_page() dereferences without a check.
    show_start(Page{});
}

// Runs its body once: sections_made() tests head_, which is set first, so the show() call near the
// end does not come back in here.
void PageView::make_sections() {
    if (sections_made()) {
        return;
    }
    // show_shiny_ is moved from here, as open_move_ is below, so neither member can be used again
    // once the sections exist.
    head_ = new HeadSection(open_, std::move(show_shiny_));
    alternatives_ = new NameRow(NameRowModel{}, open_);
    forms_ = new NameRow(forms_model({}, {}, SpanishVariant::spain), open_);
    entry_ = new EntrySection;
    abilities_ = new AbilitiesSection(open_);
    stats_ = new StatsSection;
    weaknesses_ = new MultiplierSection(QStringLiteral("Debilidades (x2 / x4):"), false, open_);
    resistances_ =
        new MultiplierSection(QStringLiteral("Resistencias e inmunidades:"), true, open_);
    counters_ = new CountersSection(open_);
    evolution_ = new EvolutionSection(open_);
    moves_ = new MovesSection(std::move(open_move_), open_);
    capture_ = new CaptureSection(open_game_);
    subject_ = new SubjectSection(open_);
    head_->setObjectName(QStringLiteral("HeadSection"));
    alternatives_->setObjectName(QStringLiteral("AlternativesRow"));
    forms_->setObjectName(QStringLiteral("FormsRow"));
    abilities_->setObjectName(QStringLiteral("AbilitiesSection"));
    stats_->setObjectName(QStringLiteral("StatsSection"));
    weaknesses_->setObjectName(QStringLiteral("WeaknessesSection"));
    resistances_->setObjectName(QStringLiteral("ResistancesSection"));
    counters_->setObjectName(QStringLiteral("CountersSection"));
    evolution_->setObjectName(QStringLiteral("EvolutionSection"));
    moves_->setObjectName(QStringLiteral("MovesSection"));
    capture_->setObjectName(QStringLiteral("CaptureSection"));
    subject_->setObjectName(QStringLiteral("SubjectSection"));
    // The order of this list is the order on the page, below start_, which the constructor added.
    for (QWidget* section : std::initializer_list<QWidget*>{
             head_, alternatives_, forms_, entry_, abilities_, stats_, weaknesses_, resistances_,
             counters_, evolution_, moves_, capture_, subject_}) {
        layout_->addWidget(section);
    }
    // Every section shows its part of the page shown (the start page, without pictures).
    const Page page = shown_ ? *std::exchange(shown_, std::nullopt) : Page{};
    // The exchange above emptied shown_, so each part counts as changed and reaches its new
    // widget. Were the old page still in shown_, it would equal the page passed and the new
    // sections would stay unfilled. The callback comes after this, when shown_ holds a page again.
    show(page, PagePictures{});
    if (sections_made_) {
        sections_made_();
    }
}

// The first call may build all the sections on the spot, which runs the sections_made_ callback
// before the pointer is returned.
HeadSection* PageView::head_section() {
    make_sections();
    return head_;
}

MovesSection* PageView::moves_section() {
    make_sections();
    return moves_;
}

SubjectSection* PageView::subject_section() {
    make_sections();
    return subject_;
}

// Records the page as well as showing it, so that make_sections() can later give the same page to
// the other sections.
void PageView::show_start(const Page& page) {
    start_->show(page.start);
    shown_ = page;
}

namespace {

// What tells two head pictures apart: none, one that loads, or the picture's identity.
qint64 picture_key(const PagePicture& picture) {
    // Zero is also what shown_head_picture_ starts with, so a first page without a picture is no
    // change on that account.
    return picture.picture && !picture.picture->isNull() ? picture.picture->cacheKey()
           : picture.loading                             ? -1
                                                         : 0;
}

}  // namespace

// While only start_ exists, a visible start page without a subject goes to it alone. For another
// page make_sections() first shows the earlier page in the new sections, and the comparisons below
// then run against that one.
void PageView::show(const Page& page, const PagePictures& pictures) {
    if (!sections_made()) {
        if (page.start.visible && !page.subject) {
            show_start(page);
            return;
        }
        make_sections();
    }
    // A section whose part of the page is the one it shows already is left as it is:
    // a load shows its page again and again as its answers come. Until the page is
    // whole, what shows is not known: a failure half-way leaves the next page to show
    // every section.
    const std::optional<Page> shown = std::exchange(shown_, std::nullopt);
    const auto changed = [&shown](const auto& part, const auto& shown_part) {
        return !shown || !(part == shown_part);
    };
    const auto show_changed = [&changed](auto* section, const auto& part, const auto& shown_part) {
        if (changed(part, shown_part)) {
            section->show(part);
        }
    };
    // With no earlier page this only gives the reference something valid to name: changed()
    // answers true before it looks at the second argument.
    const Page& before = shown ? *shown : page;
    if (changed(page.subject, before.subject)) {
        // A move's, an ability's or a type's page: its section alone, where the Pokémon's
        // (whose parts of the page are then empty) would be; the head goes with them.
        if (page.subject) {
            subject_->show(*page.subject);
        } else {
            subject_->clear();
        }
        subject_->setVisible(page.subject.has_value());
    }
    // The head's visibility depends on both parts, so a change in either has to come through here.
    if (changed(page.start, before.start) || changed(page.subject, before.subject)) {
        start_->show(page.start);
        // The start page says what to do instead of showing an empty head.
        head_->setVisible(!page.start.visible && !page.subject);
    }
    // The pictures are not part of Page and are compared on their own. When a picture finishes
    // loading, its key goes from -1 to the cache key, and the head is shown again even though
    // page.head is equal.
    if (changed(page.head, before.head) || changed(page.suggestions, before.suggestions) ||
        picture_key(pictures.head) != shown_head_picture_ || pictures.shiny != shown_shiny_) {
        head_->show(page.head, page.suggestions, pictures.head, pictures.shiny);
    }
    // Gives an empty text for a part that is not in page.stopped, so a section whose part is no
    // longer stopped is handed that in place of the notice.
    const auto stopped = [&page](PagePart part) {
        return std::find(page.stopped.begin(), page.stopped.end(), part) != page.stopped.end()
                   ? QString::fromUtf8(STOPPED_NOTICE)
                   : QString();
    };
    show_changed(alternatives_, page.alternatives, before.alternatives);
    show_changed(forms_, page.forms, before.forms);
    // The entry section takes its notice together with its content, so a change in either passes
    // both again.
    if (changed(page.entry, before.entry) || changed(page.stopped, before.stopped)) {
        entry_->show(page.entry, stopped(PagePart::entry));
    }
    show_changed(abilities_, page.abilities, before.abilities);
    show_changed(stats_, page.stats, before.stats);
    show_changed(weaknesses_, page.weaknesses, before.weaknesses);
    show_changed(resistances_, page.resistances, before.resistances);
    show_changed(counters_, page.counters, before.counters);
    // The chain section tells its pictures apart itself.
    evolution_->show(page.evolution, pictures.stages);
    show_changed(moves_, page.moves, before.moves);
    show_changed(capture_, page.capture, before.capture);
    // The list is compared as a whole: if only the counters join it, all six sections here are
    // given their text again, five of them the same as before.
    if (changed(page.stopped, before.stopped)) {
        abilities_->show_notice(stopped(PagePart::abilities));
        weaknesses_->show_notice(stopped(PagePart::match_ups));
        counters_->show_notice(stopped(PagePart::counters));
        evolution_->show_notice(stopped(PagePart::evolution));
        moves_->show_notice(stopped(PagePart::moves));
        capture_->show_notice(stopped(PagePart::capture));
    }
    shown_ = page;
    // Kept beside shown_ because Page does not hold them; the next show() needs all three to
    // compare.
    shown_head_picture_ = picture_key(pictures.head);
    shown_shiny_ = pictures.shiny;
}

}  // namespace velmoria
