// What the result page shows, section by section, as plain values: to compare the page
// of one search with another's, or with an expected page, with readable failures.
#pragma once

#include "window/velmora_app.h"
#include "window_parts.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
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
    QStringList moves;           // each row of the tab shown, its cells joined by " | "
    QStringList capture_places;  // each line as given to its label
    QString status;

    bool operator==(const PageContents&) const = default;
};

namespace page_reading {

// The widgets that a section's list shows, in order.
inline std::vector<QWidget*> widgets_of(const QWidget* list) {
    return shown_widgets(list);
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

// Read once the move table has taken the answers it asked for.
inline PageContents page_contents(VelmoraApp& w) {
    using page_reading::widgets_of;
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.load_finished(); }, 120'000));
    PageContents page;
    page.head << parts(w).pokemon_name_label->text() << parts(w).pokemon_sprite_label->text()
              << page_reading::picture_of(parts(w).pokemon_sprite_label);
    for (QWidget* chip : widgets_of(parts(w).pokemon_types_widget)) {
        page.head << qobject_cast<QLabel*>(chip)->text();
    }
    for (QWidget* chip : widgets_of(parts(w).abilities.body)) {
        page.abilities << qobject_cast<QLabel*>(chip)->text() << page_reading::shown_tool_tip(chip);
    }
    for (QWidget* row : widgets_of(parts(w).stats.body)) {
        page.stats << row->findChild<QLabel*>()->text()
                   << QString::number(row->findChild<QProgressBar*>()->value());
    }
    for (QWidget* row : widgets_of(parts(w).weaknesses.body)) {
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            page.weaknesses << label->text();
        }
    }
    if (!parts(w).pokedex_entry_label->isHidden()) {
        page.entry = parts(w).pokedex_entry_label->text();
    }
    if (!parts(w).evolution.section->isHidden()) {
        for (const QLabel* label : parts(w).evolution.body->findChildren<QLabel*>()) {
            page.evolution << label->text() << page_reading::picture_of(label);
        }
    }
    const QTableView* table = parts(w).moves_table;
    for (int row = 0; row < row_count(table); ++row) {
        QStringList cells;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            cells << cell(table, row, column);
        }
        page.moves << cells.join(QStringLiteral(" | "));
    }
    for (QWidget* line : widgets_of(parts(w).capture.body)) {
        if (auto* label = qobject_cast<QLabel*>(line)) {
            page.capture_places << label->text();
            continue;
        }
        // The games' links.
        QStringList links;
        for (const QPushButton* link : line->findChildren<QPushButton*>()) {
            if (link->isVisibleTo(line)) {
                links << link->text();
            }
        }
        page.capture_places << links.join(QStringLiteral(" | "));
    }
    page.status = w.statusBar()->currentMessage();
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
