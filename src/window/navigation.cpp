// Moving between Pokémon: opening one from a link, back and forward through the
// Pokémon shown since start, the keyboard short-cuts that reach the search field, Esc and
// Ctrl+E in it, and the mouse buttons that the window takes for itself.
#include "window/velmora_app.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace velmoria {
namespace {

QPushButton* history_button(const QString& arrow, const QString& name, const char* object_name) {
    auto* button = new QPushButton(arrow);
    button->setObjectName(QString::fromLatin1(object_name));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setEnabled(false);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void VelmoraApp::init_navigation(QHBoxLayout* search_row) {
    back_button_ = history_button(QStringLiteral("←"), QStringLiteral("Atrás"), "BackButton");
    forward_button_ =
        history_button(QStringLiteral("→"), QStringLiteral("Adelante"), "ForwardButton");
    connect(back_button_, &QPushButton::clicked, this, &VelmoraApp::go_back);
    connect(forward_button_, &QPushButton::clicked, this, &VelmoraApp::go_forward);
    search_row->insertWidget(0, back_button_);
    search_row->insertWidget(1, forward_button_);

    const auto add_shortcut = [this](const QKeySequence& keys, void (VelmoraApp::*action)()) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add_shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &VelmoraApp::go_back);
    add_shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), &VelmoraApp::go_forward);
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), &VelmoraApp::focus_search);
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &VelmoraApp::focus_search);

    // The side buttons are pressed over whatever widget is under the mouse, and keys go
    // to the widget that has the focus: both are seen here before they get there.
    qApp->installEventFilter(this);
}

void VelmoraApp::open_pokemon(const QString& query) {
    search_input_->setText(query);
    search_pokemon();
}

// Going back or forward moves the history only once that entry's page shows: a search
// stopped before then leaves it where it was. Pressed again while that page loads, it
// goes on from the entry on its way.
void VelmoraApp::go_back() {
    const qsizetype from = pending_offset();
    if (from == 0 && !page_is_current_entry_ && !history_.current().isEmpty()) {
        // A search that showed nothing left the entry's page: back shows it again.
        search_input_->setText(history_.current());
        start_load(history_.current(), 0);
        return;
    }
    if (const std::optional<QString> query = history_.at(from - 1)) {
        search_input_->setText(*query);
        start_load(*query, from - 1);
    }
}

void VelmoraApp::go_forward() {
    const qsizetype from = pending_offset();
    if (const std::optional<QString> query = history_.at(from + 1)) {
        search_input_->setText(*query);
        start_load(*query, from + 1);
    }
}

void VelmoraApp::focus_search() {
    search_input_->setFocus(Qt::ShortcutFocusReason);
    search_input_->selectAll();
}

void VelmoraApp::update_history_buttons() {
    back_button_->setEnabled(history_.can_go_back() ||
                             (!page_is_current_entry_ && !history_.current().isEmpty()));
    forward_button_->setEnabled(history_.can_go_forward());
}

bool VelmoraApp::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+E in the search field, where a line edit takes it (on X11) to move the cursor
    // to the end, and overrides the short-cut: taken here as its key, it opens the team page
    // as anywhere else.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        watched == search_input_ &&
        static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E)) {
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            toggle_team_view();
        }
        return true;
    }
    // Esc in the search field stops the search, once no completion list is open (the
    // list takes its own Esc first).
    if (event->type() == QEvent::KeyPress && watched == search_input_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (search_input_->completer() == nullptr ||
         !search_input_->completer()->popup()->isVisible())) {
        stop_search();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            if (button == Qt::BackButton) {
                go_back();
            } else {
                go_forward();
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace velmoria
