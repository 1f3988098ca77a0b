// What the result page shows, section by section, as plain values: to compare the page
// of one search with another's, or with an expected page, with readable failures.
#pragma once

#include "velmora_app.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextDocument>

#include <ostream>
#include <vector>

namespace velmoria::testing {

struct PageContents {
    QStringList head;            // name line, type chips, picture text and size
    QStringList abilities;       // each chip's text and tool tip as read
    QStringList stats;           // each row's label and value
    QStringList weaknesses;      // each row's labels
    QString entry;               // empty while hidden
    QStringList evolution;       // every label of the strip: its text, whether a picture
    QStringList moves;           // level and name of each row
    QStringList capture_places;  // each line as given to its label
    QString status;

    bool operator==(const PageContents&) const = default;
};

namespace page_reading {

// The widgets that a layout holds, in order (spacers skipped).
inline std::vector<QWidget*> widgets_of(QLayout* layout) {
    std::vector<QWidget*> widgets;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* widget = layout->itemAt(i)->widget()) {
            widgets.push_back(widget);
        }
    }
    return widgets;
}

// A tool tip as the user reads it (tool tips are handed to Qt as rich text).
inline QString shown_tool_tip(const QWidget* widget) {
    QTextDocument document;
    document.setHtml(widget->toolTip());
    return document.toPlainText();
}

inline QString picture_of(const QLabel* label) {
    return label->pixmap().isNull() ? QStringLiteral("no picture")
                                    : QStringLiteral("picture %1x%2")
                                          .arg(label->pixmap().width())
                                          .arg(label->pixmap().height());
}

}  // namespace page_reading

inline PageContents page_contents(VelmoraApp& w) {
    using page_reading::widgets_of;
    PageContents page;
    page.head << w.pokemon_name_label->text() << w.pokemon_sprite_label->text()
              << page_reading::picture_of(w.pokemon_sprite_label);
    for (QWidget* chip : widgets_of(w.pokemon_types_layout)) {
        page.head << qobject_cast<QLabel*>(chip)->text();
    }
    for (QWidget* chip : widgets_of(w.abilities_layout)) {
        page.abilities << qobject_cast<QLabel*>(chip)->text() << page_reading::shown_tool_tip(chip);
    }
    for (QWidget* row : widgets_of(w.stats_layout)) {
        page.stats << row->findChild<QLabel*>()->text()
                   << QString::number(row->findChild<QProgressBar*>()->value());
    }
    for (QWidget* row : widgets_of(w.weaknesses_layout)) {
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            page.weaknesses << label->text();
        }
    }
    if (!w.pokedex_entry_label->isHidden()) {
        page.entry = w.pokedex_entry_label->text();
    }
    for (QWidget* part : widgets_of(w.evo_layout)) {
        for (const QLabel* label : part->findChildren<QLabel*>()) {
            page.evolution << label->text() << page_reading::picture_of(label);
        }
    }
    for (int row = 0; row < w.moves_table->rowCount(); ++row) {
        page.moves << w.moves_table->item(row, 0)->text() << w.moves_table->item(row, 1)->text();
    }
    for (QWidget* line : widgets_of(w.capture_info_layout)) {
        page.capture_places << qobject_cast<QLabel*>(line)->text();
    }
    page.status = w.status_bar->currentMessage();
    return page;
}

inline void PrintTo(const PageContents& page, std::ostream* out) {
    const auto section = [out](const char* name, const QStringList& values) {
        *out << "\n  " << name << ": [" << values.join(QStringLiteral(" | ")).toStdString() << "]";
    };
    section("head", page.head);
    section("abilities", page.abilities);
    section("stats", page.stats);
    section("weaknesses", page.weaknesses);
    section("entry", {page.entry});
    section("evolution", page.evolution);
    section("moves", page.moves);
    section("capture places", page.capture_places);
    section("status", {page.status});
}

}  // namespace velmoria::testing
