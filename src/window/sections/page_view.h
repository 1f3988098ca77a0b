// The result page as widgets: every section, made once with the window and stacked
// top to bottom, each showing its part of a Page. Showing a page updates the sections
// in place; showing the same page again changes nothing. A move's, an ability's or a
// type's page shows the subject section in the place of the Pokémon's sections.
#pragma once

#include "page/page_model.h"
#include "page/record_page.h"
#include "window/page_links.h"
#include "window/sections/capture_section.h"
#include "window/sections/head_section.h"
#include "window/sections/moves_section.h"

#include <QPixmap>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace velmoria {

class AbilitiesSection;
class CaptureSection;
class CountersSection;
class EntrySection;
class EvolutionSection;
class MultiplierSection;
class NameRow;
class StartSection;
class StatsSection;
class SubjectSection;

class PageView : public QWidget {
public:
    // `open` opens a Pokémon from a link; `open_move` shows a move's details;
    // `show_shiny` asks for the pictures in shiny colours, or not; `open_game` shows the
    // page in another game.
    PageView(const OpenPokemon& open, OpenMove open_move, ShowShiny show_shiny,
             const OpenGame& open_game);

    using QWidget::show;
    void show(const Page& page, const PagePictures& pictures);
    // The page shown now.
    const Page& shown_page() const { return *shown_; }

    HeadSection* head_section() const { return head_; }
    MovesSection* moves_section() const { return moves_; }
    SubjectSection* subject_section() const { return subject_; }

    // The page's layout, top to bottom: what Tab walks.
    QVBoxLayout* page_layout() const { return layout_; }

private:
    QVBoxLayout* layout_;
    StartSection* start_;
    HeadSection* head_;
    // "¿Buscabas el movimiento Psíquico?": the other kinds of page the search's text names.
    NameRow* alternatives_;
    NameRow* forms_;
    EntrySection* entry_;
    AbilitiesSection* abilities_;
    StatsSection* stats_;
    MultiplierSection* weaknesses_;
    MultiplierSection* resistances_;
    CountersSection* counters_;
    EvolutionSection* evolution_;
    MovesSection* moves_;
    CaptureSection* capture_;
    SubjectSection* subject_;
    // The page shown now, and its head picture's identity (-1 while it loads).
    std::optional<Page> shown_;
    qint64 shown_head_picture_ = 0;
    bool shown_shiny_ = false;
};

}  // namespace velmoria
