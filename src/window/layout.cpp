// Building the window: the update bar, the banner, the search row, the busy indicator,
// the game row, the page in its scroll area (and the team page in its place when the
// player turns to it), the look button and the status line.
#include "page/page_load.h"
#include "settings.h"
#include "window/game_selector.h"
#include "window/sections/head_section.h"
#include "window/sections/page_view.h"
#include "window/spanish_variant_choice.h"
#include "window/update_bar.h"
#include "window/velmora_app.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>

namespace velmoria {

void VelmoraApp::init_ui() {
    setWindowTitle(QStringLiteral("Velmoria v%1").arg(QString::fromUtf8(CURRENT_VERSION)));
    setGeometry(100, 100, 750, 850);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* main_layout = new QVBoxLayout(central);
    main_layout->setSpacing(15);
    main_layout->setContentsMargins(20, 10, 20, 20);

    update_bar_ = new UpdateBar;
    main_layout->addWidget(update_bar_);
    init_banner();
    main_layout->addWidget(banner_);

    auto* search_row = new QHBoxLayout;
    search_input_ = new QLineEdit;
    search_input_->setObjectName(QStringLiteral("SearchField"));
    search_input_->setPlaceholderText(QStringLiteral("Nombre del pokémon..."));
    connect(search_input_, &QLineEdit::returnPressed, this, &VelmoraApp::search_pokemon);
    search_button_ = new QPushButton(QStringLiteral("Buscar"));
    search_button_->setObjectName(QStringLiteral("SearchButton"));
    connect(search_button_, &QPushButton::clicked, this, &VelmoraApp::search_pokemon);
    search_row->addWidget(search_input_, 1);
    search_row->addWidget(search_button_);
    team_button_ = new QPushButton(QStringLiteral("Mi equipo"));
    team_button_->setObjectName(QStringLiteral("TeamButton"));
    team_button_->setCheckable(true);
    team_button_->setAutoDefault(false);
    team_button_->setToolTip(QStringLiteral("Tu equipo de seis (Ctrl+E)"));
    connect(team_button_, &QPushButton::clicked, this, &VelmoraApp::toggle_team_view);
    search_row->addWidget(team_button_);
    // The busy indicator right under the search row, which keeps the window's spacing.
    search_row->setSpacing(main_layout->spacing());
    auto* search_block = new QVBoxLayout;
    search_block->setSpacing(2);
    search_block->addLayout(search_row);
    search_block->addWidget(busy_indicator());
    main_layout->addLayout(search_block);
    main_layout->addLayout(game_row());

    auto* scroll_area = new QScrollArea;
    scroll_area->setObjectName(QStringLiteral("ResultScrollArea"));
    scroll_area->setWidgetResizable(true);
    page_view_ = new PageView([this](const QString& query) { open_pokemon(query); },
                              [this](const MoveRowModel& move) { on_move_clicked(move); },
                              [this](bool shiny) { show_shiny(shiny); },
                              [this](const std::string& game) { choose_game(game); });
    // The page's sections come after the first frame (or with the first page that needs
    // them): a tab shown for the first time and the cry asked for go to the page's load.
    page_view_->set_sections_made([this] {
        page_view_->moves_section()->set_tab_shown([this](MoveTab tab) {
            if (load_) {
                load_->open_tab(tab);
            }
        });
        page_view_->head_section()->set_cry_wanted([this] {
            if (load_) {
                load_->play_cry();
            }
        });
        page_view_->head_section()->set_add_to_team([this] { add_to_team(); });
        chain_page_tab_order();
    });
    scroll_area->setWidget(page_view_);
    result_stack_ = new QStackedWidget;
    result_stack_->setObjectName(QStringLiteral("ResultStack"));
    result_stack_->addWidget(scroll_area);
    init_team();
    main_layout->addWidget(result_stack_, 1);

    init_navigation(search_row);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    variant_box_ = spanish_variant_box(variant_);
    connect(variant_box_, &QComboBox::activated, this,
            [this](int index) { set_spanish_variant(variant_at(variant_box_, index)); });
    // Names the box for screen readers (which read a box by its current item), and
    // Alt+N reaches it.
    auto* variant_label = new QLabel(QStringLiteral("&Nombres en:"));
    variant_label->setObjectName(QStringLiteral("SpanishVariantLabel"));
    variant_label->setBuddy(variant_box_);
    footer->addWidget(variant_label);
    footer->addWidget(variant_box_);
    theme_button_ = new QPushButton;
    theme_button_->setObjectName(QStringLiteral("ThemeButton"));
    connect(theme_button_, &QPushButton::clicked, this, &VelmoraApp::toggle_theme);
    footer->addWidget(theme_button_);
    main_layout->addLayout(footer);
    QWidget::setTabOrder(variant_box_, theme_button_);

    auto* status_bar = new QStatusBar(this);
    setStatusBar(status_bar);
    offline_note_ = new QLabel(QStringLiteral("Sin conexión: datos guardados"));
    offline_note_->setObjectName(QStringLiteral("OfflineNoteLabel"));
    offline_note_->setAccessibleName(QStringLiteral("Aviso sin conexión"));
    offline_note_->setAccessibleDescription(
        QStringLiteral("La página muestra datos guardados en una búsqueda anterior: "
                       "puede que no estén al día."));
    offline_note_->hide();
    status_bar->addPermanentWidget(offline_note_);
    status_bar->showMessage(QStringLiteral("Listo."));
}

QProgressBar* VelmoraApp::busy_indicator() {
    // A thin bar under the search row that runs while the page has requests under way;
    // the status line tells a screen reader when a search starts and ends.
    busy_ = new QProgressBar;
    busy_->setObjectName(QStringLiteral("BusyIndicator"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedHeight(4);
    busy_->setAccessibleName(QStringLiteral("Cargando"));
    busy_->setAccessibleDescription(QStringLiteral("La página se está cargando"));
    // Its space is kept while hidden, so that the page does not move when it shows.
    QSizePolicy policy = busy_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    busy_->setSizePolicy(policy);
    busy_->hide();
    return busy_;
}

QHBoxLayout* VelmoraApp::game_row() {
    auto* row = new QHBoxLayout;
    game_box_ = game_box([this] {
        if (PageLoad* load = current_load()) {
            load->want_game_labels();
        }
    });
    connect(game_box_, &QComboBox::activated, this,
            [this](int index) { choose_game(game_at(game_box_, index)); });
    // Names the box for screen readers, and Alt+J reaches it.
    game_label_ = new QLabel(QStringLiteral("&Juego:"));
    game_label_->setObjectName(QStringLiteral("GameLabel"));
    game_label_->setBuddy(game_box_);
    game_note_ = game_note_label();
    row->addWidget(game_label_);
    row->addWidget(game_box_);
    row->addWidget(game_note_, 1);
    row->addStretch();
    return row;
}

void VelmoraApp::init_banner() {
    banner_ = new QLabel(this);
    banner_->setObjectName(QStringLiteral("Banner"));
    banner_->setAlignment(Qt::AlignCenter);
    std::error_code missing;
    if (std::filesystem::exists(LOGO_FILE, missing)) {
        auto* movie = new QMovie(QString::fromStdString(LOGO_FILE), QByteArray(), this);
        if (movie->isValid()) {
            movie->setScaledSize(QSize(250, 100));
            banner_->setMovie(movie);
            movie->start();
            return;
        }
        delete movie;
    }
    // Without the logo, the name as text, in the look's title style from the start.
    banner_->setText(QStringLiteral("Velmoria"));
    banner_->setObjectName(QStringLiteral("TitleLabel"));
    banner_->style()->unpolish(banner_);
    banner_->style()->polish(banner_);
}

}  // namespace velmoria
