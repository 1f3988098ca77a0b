// Chips that are links: the type chips (to their type's page, "type/{type}") and the
// ability chips (to "ability/{identifier}") wherever the page shows them. A chip link
// stays a label, so that the look's rules for chips (by `class`, or an ability chip's
// own sheet) draw it as before; like a PageLink it is reached with Tab, opens with a
// click, Enter or Space, shows a pointing hand and a tool tip, and a screen reader
// reads it as a link: its accessible name, then what it does as its description.
#pragma once

#include "window/page_links.h"
#include "window/page_widgets.h"

#include <QString>

namespace velmoria {

struct TypeChipModel;

class ChipLink : public OneLineLabel {
    Q_OBJECT

public:
    explicit ChipLink(OpenPokemon open);

    // Shows `text`, opening `query`. `tool_tip` shows under the mouse; `accessible_name`
    // (empty: the text) is what a screen reader calls it and `action` what it does.
    void show_link(const QString& text, const QString& query, const QString& tool_tip,
                   const QString& accessible_name, const QString& action);
    const QString& query() const { return query_; }
    // Opens its query once control is back in the event loop, as a click does.
    void activate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    OpenPokemon open_;
    QString query_;
};

// The page address of a type's page: "type/electric".
QString type_address(const QString& type);

// A type chip (type_chip in page_widgets.h) that opens its type's page; its tool tip
// and action say "Ver {Tipo}", a screen reader calls it by the chip's accessible name.
ChipLink* type_link(const TypeChipModel& chip, const OpenPokemon& open);
// Shows `chip` on a link made by type_link, polished again only when its type changed.
void show_type_link(ChipLink* link, const TypeChipModel& chip);

}  // namespace velmoria
