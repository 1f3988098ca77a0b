// The defence grid's view: a read-only table over TeamDefenceModel, walked with the
// arrow keys (Tab leaves it), as tall as its rows so that the team page scrolls as a
// whole and the grid never scrolls inside it, its columns sharing the page's width.
#pragma once

#include "window/sections/team_defence_model.h"

#include <QTableView>

namespace velmoria {

class TeamDefenceGrid : public QTableView {
public:
    TeamDefenceGrid();

    TeamDefenceModel* grid_model() const { return model_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void fit_rows();
    int fitting_height() const;

    TeamDefenceModel* model_;
};

}  // namespace velmoria
