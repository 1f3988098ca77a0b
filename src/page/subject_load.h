// The load of a move's, an ability's or a type's page, an object of its own as a
// Pokémon's page load is (page_load.h), which hands such a page to it: it asks for the
// one answer the page needs at once, names what it lists from the names table (no
// request per row), and publishes the page as PageShown, as the Pokémon's load does. A
// change of variant or game shows the page again from the answer it holds. Dropping it
// abandons its request. The lists' pictures are the window's to ask for, row by row as
// they scroll into view.
#pragma once

#include "page/page_load.h"
#include "page/subject_model.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

namespace velmoria {

class SubjectLoad : public QObject {
    Q_OBJECT

public:
    // `store` outlives the load.
    SubjectLoad(AnswerStore& store, PageTarget target, PageChoices choices);
    ~SubjectLoad() override;
    SubjectLoad(const SubjectLoad&) = delete;
    SubjectLoad& operator=(const SubjectLoad&) = delete;

    // Asks for the answer and publishes the first state before it returns.
    void start();
    void set_variant(SpanishVariant variant);
    void set_game(const std::string& version_group);
    // Abandons the request under way; the page then says "Búsqueda cancelada." where its
    // answer was awaited.
    void stop();

    const PageTarget& target() const { return target_; }
    // What the window shows: `page.subject` holds the page; `found_name` its address once
    // its answer came.
    const PageShown& shown();
    bool running() const;

signals:
    void published();

private:
    struct State;
    void take(const RequestResult& result);
    // Makes what the window shows anew, then says so.
    void publish();
    void rebuild();

    AnswerStore& store_;
    PageTarget target_;
    PageChoices choices_;
    std::unique_ptr<State> state_;
};

}  // namespace velmoria
