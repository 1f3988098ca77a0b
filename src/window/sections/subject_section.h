// A move's, an ability's or a type's page (SubjectModel), which shows in the place of the
// Pokémon's sections: the name as a heading, the type chips (links to the types' pages),
// the note on the game, the facts ("Potencia: 90"), the description, the changes across
// games, what it changes in match-ups, a type's relation rows (a title, then the types as
// chip links), and the lists (subject_list.h). The parts without content are hidden; a
// failure ("Info no disponible.") shows under the name. Made once with the page and
// updated in place, rows reused by position; showing another page abandons the lists'
// pictures.
#pragma once

#include "page/subject_model.h"
#include "window/page_links.h"

#include <QWidget>

#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;

namespace velmoria {

class ChipLink;
class FactRow;
class RelationRow;
class SubjectList;

class SubjectSection : public QWidget {
public:
    explicit SubjectSection(OpenPokemon open);

    using QWidget::show;
    void show(const SubjectModel& subject);
    // Shows nothing: the lists' pictures are abandoned.
    void clear();

    const std::vector<SubjectList*>& lists() const { return lists_; }

private:
    void init_parts();

    OpenPokemon open_;
    QLabel* name_;
    QWidget* types_;
    std::vector<ChipLink*> type_links_;
    QLabel* failure_;
    QLabel* note_;
    QWidget* facts_;
    std::vector<FactRow*> fact_rows_;
    QLabel* description_;
    // Each titled part and the list of its lines.
    QWidget* changes_;
    QWidget* change_list_;
    std::vector<QLabel*> change_lines_;
    QWidget* match_ups_;
    QWidget* match_up_list_;
    std::vector<QLabel*> match_up_lines_;
    QWidget* attacking_;
    std::vector<RelationRow*> attacking_rows_;
    QWidget* defending_;
    std::vector<RelationRow*> defending_rows_;
    QWidget* lists_box_;
    std::vector<SubjectList*> lists_;
    // The page shown: another one's lists start anew.
    std::optional<PageTarget> shown_target_;
};

}  // namespace velmoria
