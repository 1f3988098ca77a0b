/*
 * Builds the page's widgets once and refills them for each subject. init_parts() lays out the
 * fixed parts from top to bottom; show() then writes the texts, hands each group of rows to
 * show_rows() with one function that makes a widget and one that updates it, and hides the parts
 * left empty. FactRow and RelationRow are the row widgets, and a RelationRow reuses its chips in
 * the same manner. clear() goes through show() with an empty model, so a blank page takes the same
 * path as a full one.
 */
#include "window/sections/subject_section.h"

#include "page/page_model.h"
#include "window/chip_link.h"
#include "window/page_widgets.h"
#include "window/sections/subject_list.h"
#include "window/sections/titled_section.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmoria {

// "Potencia:" and "90".
class FactRow : public QWidget {
public:
    // The labels start without a parent; adding them to the row's layout makes the row their
    // owner. Filling them through show_fact() keeps a new row and a reused one alike.
    explicit FactRow(const FactModel& fact) : label_(plain_label({})), value_(plain_label({})) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        label_->setObjectName(QStringLiteral("FactLabel"));
        layout->addWidget(label_);
        layout->addWidget(value_);
        layout->addStretch();
        show_fact(fact);
    }

    void show_fact(const FactModel& fact) {
        label_->setText(fact.label + u':');
        value_->setText(fact.value);
    }

private:
    QLabel* label_;
    QLabel* value_;
};

// A type's relation row: its title ("Hace x2 a"), then the types as chip links, a few to
// a line so that many wrap.
class RelationRow : public QWidget {
public:
    RelationRow(const RelationRowModel& row, SpanishVariant variant, OpenPokemon open)
        : title_(plain_label({})), grid_(new QGridLayout), open_(std::move(open)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        title_->setObjectName(QStringLiteral("RelationTitle"));
        // Aligned to the top, the title stays beside the first line of chips when they wrap.
        layout->addWidget(title_, 0, Qt::AlignTop);
        grid_->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(grid_);
        layout->addStretch();
        // Comes after the grid has joined the row's layout: show_row() calls show() on each chip,
        // and a chip without a parent would open as a window of its own.
        show_row(row, variant);
    }

    // Reuses chips by position and never deletes one. After a row of eight types, a row of three
    // updates chips 0 to 2 and hides 3 to 7; a later row of five brings 3 and 4 back.
    void show_row(const RelationRowModel& row, SpanishVariant variant) {
        title_->setText(row.title);
        for (std::size_t i = 0; i < row.types.size(); ++i) {
            const TypeChipModel chip = type_chip_model(row.types[i], variant);
            // `i` can pass the last chip by one at most, since each chip made is appended at once;
            // so equality is enough to tell that one is missing.
            if (i == chips_.size()) {
                chips_.push_back(type_link(chip, open_));
                grid_->addWidget(chips_.back(), static_cast<int>(i) / COLUMNS,
                                 static_cast<int>(i) % COLUMNS);
            } else {
                show_type_link(chips_[i], chip);
            }
            // Needed for a reused chip, which a shorter row may have hidden.
            chips_[i]->show();
        }
        for (std::size_t i = row.types.size(); i < chips_.size(); ++i) {
            chips_[i]->hide();
        }
    }

private:
    static constexpr int COLUMNS = 6;

    QLabel* title_;
    QGridLayout* grid_;
    OpenPokemon open_;
    std::vector<ChipLink*> chips_;
};

namespace {

// A part of the page with a title over its rows (each a widget of `rows`' layout).
QWidget* titled_part(const QString& title, QWidget* rows) {
    // Has no parent until the caller adds it to a layout; the heading and `rows` become its
    // children through its own layout.
    auto* part = new QWidget;
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("ResultTitleLabel"));
    layout->addWidget(heading);
    layout->addWidget(rows);
    return part;
}

QLabel* wrapping_label(const char* object_name) {
    QLabel* label = plain_label({});
    label->setObjectName(QString::fromLatin1(object_name));
    label->setWordWrap(true);
    return label;
}

void show_lines(std::vector<QLabel*>& lines, QWidget* part, QWidget* list,
                const std::vector<QString>& texts) {
    // The cast is unchecked: `list` must have a box layout.
    show_rows(lines, static_cast<QBoxLayout*>(list->layout()), texts, note_label,
              [](QLabel* label, const QString& text) { label->setText(text); });
    // Hides `part` rather than `list`, so that the title goes along with its lines.
    part->setVisible(!texts.empty());
}

}  // namespace

SubjectSection::SubjectSection(OpenPokemon open) : open_(std::move(open)) {
    // Must run before clear(), which goes through show() and so touches every widget made here.
    // Clearing then hides the empty parts from the start.
    init_parts();
    clear();
}

void SubjectSection::init_parts() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    name_ = new OneLineLabel;
    name_->setObjectName(QStringLiteral("SubjectName"));
    name_->setTextFormat(Qt::PlainText);
    types_ = row_list(QBoxLayout::LeftToRight);
    types_->setObjectName(QStringLiteral("SubjectTypes"));
    static_cast<QBoxLayout*>(types_->layout())->addStretch();
    failure_ = wrapping_label("SubjectFailure");
    note_ = wrapping_label("SubjectNote");
    facts_ = row_list(QBoxLayout::TopToBottom);
    facts_->setObjectName(QStringLiteral("SubjectFacts"));
    description_ = wrapping_label("SubjectDescription");
    change_list_ = row_list(QBoxLayout::TopToBottom);
    // Takes in the list made just before, so the order of the two lines matters. The list is kept
    // apart as a member because show() adds lines to it, while the whole part is what gets hidden.
    changes_ = titled_part(QStringLiteral("Cambios según el juego:"), change_list_);
    changes_->setObjectName(QStringLiteral("SubjectChanges"));
    match_up_list_ = row_list(QBoxLayout::TopToBottom);
    match_ups_ = titled_part(QStringLiteral("Efecto en los enfrentamientos:"), match_up_list_);
    match_ups_->setObjectName(QStringLiteral("SubjectMatchUps"));
    attacking_ = row_list(QBoxLayout::TopToBottom);
    attacking_->setObjectName(QStringLiteral("SubjectAttacking"));
    defending_ = row_list(QBoxLayout::TopToBottom);
    defending_->setObjectName(QStringLiteral("SubjectDefending"));
    lists_box_ = row_list(QBoxLayout::TopToBottom);
    lists_box_->setObjectName(QStringLiteral("SubjectLists"));
    // The order here is the order on the page. change_list_ and match_up_list_ are left out, as
    // they already sit inside their titled parts. The casts give the braced list a single element
    // type.
    for (QWidget* part : {static_cast<QWidget*>(name_), types_, static_cast<QWidget*>(failure_),
                          static_cast<QWidget*>(note_), facts_, static_cast<QWidget*>(description_),
                          changes_, match_ups_, attacking_, defending_, lists_box_}) {
        layout->addWidget(part);
    }
}

void SubjectSection::show(const SubjectModel& subject) {
    // An empty shown_target_ differs from any target, so the first page after clear() also starts
    // its lists anew. The same target again, say with other texts, leaves the lists' filters and
    // requests alone.
    if (shown_target_ != subject.target) {
        // Another page: what the lists asked for is abandoned, their filters emptied.
        for (SubjectList* list : lists_) {
            list->forget();
        }
        shown_target_ = subject.target;
    }
    name_->setText(subject.name);
    // The variant goes into each chip's model, so a page shown again in another variant has its
    // reused chips rewritten too.
    std::vector<TypeChipModel> chips;
    for (const std::string& type : subject.types) {
        chips.push_back(type_chip_model(type, subject.variant));
    }
    show_rows(
        type_links_, static_cast<QBoxLayout*>(types_->layout()), chips,
        [this](const TypeChipModel& chip) { return type_link(chip, open_); }, show_type_link);
    types_->setVisible(!chips.empty());
    failure_->setText(subject.failure);
    failure_->setVisible(!subject.failure.isEmpty());
    note_->setText(subject.note);
    note_->setVisible(!subject.note.isEmpty());
    show_rows(
        fact_rows_, static_cast<QBoxLayout*>(facts_->layout()), subject.facts,
        [](const FactModel& fact) { return new FactRow(fact); },
        [](FactRow* row, const FactModel& fact) { row->show_fact(fact); });
    facts_->setVisible(!subject.facts.empty());
    description_->setText(subject.description);
    description_->setVisible(!subject.description.isEmpty());
    show_lines(change_lines_, changes_, change_list_, subject.changes);
    show_lines(match_up_lines_, match_ups_, match_up_list_, subject.match_ups);
    const SpanishVariant variant = subject.variant;
    // Shared by both directions of a type's relations, which differ only in their rows, part and
    // models. The variant is captured by value, and each new row receives its own copy of open_
    // for chips it may make later.
    const auto show_relations = [this, variant](std::vector<RelationRow*>& rows, QWidget* part,
                                                const std::vector<RelationRowModel>& models) {
        show_rows(
            rows, static_cast<QBoxLayout*>(part->layout()), models,
            [this, variant](const RelationRowModel& row) {
                return new RelationRow(row, variant, open_);
            },
            [variant](RelationRow* row, const RelationRowModel& model) {
                row->show_row(model, variant);
            });
        part->setVisible(!models.empty());
    };
    show_relations(attacking_rows_, attacking_, subject.attacking);
    show_relations(defending_rows_, defending_, subject.defending);
    show_rows(
        lists_, static_cast<QBoxLayout*>(lists_box_->layout()), subject.lists,
        [this](const ListModel& list) {
            auto* shown = new SubjectList(open_);
            shown->show_list(list);
            return shown;
        },
        [](SubjectList* shown, const ListModel& list) { shown->show_list(list); });
    lists_box_->setVisible(!subject.lists.empty());
}

void SubjectSection::clear() {
    // show() records the empty model's target, so the reset has to follow it; in the other order
    // that target would remain as the page shown.
    show(SubjectModel{});
    shown_target_.reset();
}

}  // namespace velmoria
