// The result page as widgets: every section, made once and stacked top to bottom, each
// showing its part of a Page. The start section is made with the view; the others, which
// the start page does not show, after the window's first frame (make_sections), or at
// once when something needs them first. Showing a page updates the sections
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

#include <functional>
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

    // Makes the sections besides the start's, once, showing the page shown; then runs
    // what was given to set_sections_made.
    void make_sections();
    bool sections_made() const { return head_ != nullptr; }
    void set_sections_made(std::function<void()> made) { sections_made_ = std::move(made); }

    // Each made first, when it was not yet.
    HeadSection* head_section();
    MovesSection* moves_section();
    SubjectSection* subject_section();

    // The page's layout, top to bottom: what Tab walks.
    QVBoxLayout* page_layout() const { return layout_; }

private:
    // The start page alone, while the other sections are not made: its section shows it.
    void show_start(const Page& page);

    OpenPokemon open_;
    OpenMove open_move_;
    ShowShiny show_shiny_;
    OpenGame open_game_;
    std::function<void()> sections_made_;
    QVBoxLayout* layout_;
    StartSection* start_;
    HeadSection* head_ = nullptr;
    // "¿Buscabas el movimiento Psíquico?": the other kinds of page the search's text names.
    NameRow* alternatives_ = nullptr;
    NameRow* forms_ = nullptr;
    EntrySection* entry_ = nullptr;
    AbilitiesSection* abilities_ = nullptr;
    StatsSection* stats_ = nullptr;
    MultiplierSection* weaknesses_ = nullptr;
    MultiplierSection* resistances_ = nullptr;
    CountersSection* counters_ = nullptr;
    EvolutionSection* evolution_ = nullptr;
    MovesSection* moves_ = nullptr;
    CaptureSection* capture_ = nullptr;
    SubjectSection* subject_ = nullptr;
    // The page shown now, and its head picture's identity (-1 while it loads).
    std::optional<Page> shown_;
    qint64 shown_head_picture_ = 0;
    bool shown_shiny_ = false;
};

}  // namespace velmoria
