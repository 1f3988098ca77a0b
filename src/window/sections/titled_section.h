// The frame shared by the page's sections: a title, a notice under it when the page's
// load stopped before the section's answers came, a body that the section's model
// fills, and optionally the line under it. A section made once with the window shows
// each page's model in place; rows are reused by position (show_rows).
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

#include <cstddef>
#include <vector>

class QFrame;

namespace velmoria {

class TitledSection : public QWidget {
public:
    // `title_object_name` is the look's hook for the title; `body` is the widget that
    // holds the section's rows or view (taken over). The section starts hidden.
    TitledSection(const QString& title, const QString& title_object_name, QWidget* body,
                  bool separator);

    QLabel* title() const { return title_; }
    QWidget* body() const { return body_; }

    // Shows `notice` under the title (with the title), or hides it when empty.
    void show_notice(const QString& notice);

protected:
    // Which parts show; the section itself shows while any of them (or a notice) does.
    void show_parts(bool title, bool body, bool separator);

private:
    void show_what_is_due();

    QLabel* title_;
    QLabel* notice_;
    QWidget* body_;
    QFrame* separator_ = nullptr;
    bool title_due_ = false;
    bool body_due_ = false;
    bool separator_due_ = false;
};

// A widget whose box layout (`direction`) has no margins: a section's list of rows.
QWidget* row_list(QBoxLayout::Direction direction);

// Makes `rows` show `models` in `layout`, in order: row i shows model i (`update`),
// rows are made (`make`) only when there are more models than rows, and the rows
// beyond the models are hidden. New rows go before anything after the rows in
// `layout` (a stretch).
template <class Row, class Model, class Make, class Update>
void show_rows(std::vector<Row*>& rows, QBoxLayout* layout, const std::vector<Model>& models,
               Make&& make, Update&& update) {
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i == rows.size()) {
            rows.push_back(make(models[i]));
            layout->insertWidget(static_cast<int>(i), rows.back());
        } else {
            update(rows[i], models[i]);
        }
        rows[i]->show();
    }
    for (std::size_t i = models.size(); i < rows.size(); ++i) {
        rows[i]->hide();
    }
}

}  // namespace velmoria
