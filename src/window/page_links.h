// Links on the result page: names that open another Pokémon (evolution stages, forms,
// suggested counters, did-you-mean names). Each is reached with Tab, opens with a
// click, Enter or Space, shows a pointing hand and the tool tip "Ver {Nombre}"; the
// Pokémon shown now is marked (property `current`) and does nothing.
#pragma once

#include <QLayout>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QKeyEvent;

namespace velmoria {

// What a link does when activated: open the Pokémon named by its query. It is called
// after the event that activated the link has been handled, since opening a Pokémon
// clears the page and so deletes the link.
using OpenPokemon = std::function<void(const QString& query)>;

struct LinkModel;

// Enter, Return or Space without a modifier (but the keypad's): what opens a link.
bool is_activation_key(const QKeyEvent* event);
// A link's tool tip, and what a screen reader says it does: "Ver {name}".
QString open_tool_tip(const QString& name);
// Runs `open` for `query` once control is back in the event loop (`context` gone: never).
void open_later(QObject* context, const OpenPokemon& open, const QString& query);

// A name as a flat push button with the object name "PageLink".
class PageLink : public QPushButton {
    Q_OBJECT

public:
    PageLink(const LinkModel& link, OpenPokemon open);
    // Shows another name, or the same one marked or not, in place.
    void show_link(const LinkModel& link);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString query_;
};

// A whole evolution stage, its picture above its name, centred, as one link with the
// object name "StageLink".
class StageLink : public QWidget {
    Q_OBJECT

public:
    StageLink(QWidget* picture, const QString& name, bool current, OpenPokemon open);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void activate();

    QString name_;
    bool current_;
    OpenPokemon open_;
};

// Visits the page in the order it reads: each widget of `layout` and of its nested
// layouts, top to bottom and left to right, and, when `visit` returns true for a widget,
// what it holds (a scroll area's content, its own layout).
void walk_page(QLayout* layout, const std::function<bool(QWidget*)>& visit);

// Tab walks the page in the order it reads, top to bottom and left to right: after
// `before`, every widget of `page` that takes focus by Tab, in layout order, then
// `after`. (Qt's own order is the order in which the widgets were made, and a search
// makes the sections in another order than they stand.)
void chain_tab_order(QWidget* before, QLayout* page, QWidget* after);

// A row of the page: `head` (a title or a type chip) and then names as PageLinks in a
// grid, so that a dozen names wrap instead of widening the page. Showing other names
// reuses the links by position; those beyond the new names are hidden.
class LinkRow : public QWidget {
public:
    LinkRow(QWidget* head, OpenPokemon open);

    QWidget* head() const { return head_; }
    void show_links(const std::vector<LinkModel>& links, int columns);

private:
    QWidget* head_;
    OpenPokemon open_;
    QGridLayout* grid_;
    std::vector<PageLink*> links_;
    int columns_ = 0;
};

}  // namespace velmoria
