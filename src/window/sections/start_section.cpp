/*
 * Shows what to do before a first search: an invitation text above a row of recent names, both
 * refilled by show().
 */
#include "window/sections/start_section.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmoria {

StartSection::StartSection(const OpenPokemon& open)
    : invitation_(new QLabel), recent_(new NameRow(start_page({}).start.recent, open)) {
    // The row got its title's object name from an empty start page in the initialiser above,
    // before any real model arrives.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    invitation_->setObjectName(QStringLiteral("StartInvitation"));
    // Plain text: nothing in it is markup.
    invitation_->setTextFormat(Qt::PlainText);
    invitation_->setWordWrap(true);
    invitation_->setAccessibleName(QStringLiteral("Cómo buscar"));
    recent_->setObjectName(QStringLiteral("RecentRow"));
    recent_->setAccessibleName(QStringLiteral("Pokémon vistos recientemente"));
    layout->addWidget(invitation_);
    layout->addWidget(recent_);
    setAccessibleName(QStringLiteral("Inicio"));
    hide();
}

void StartSection::show(const StartModel& start) {
    setVisible(start.visible);
    invitation_->setText(start.invitation);
    // The accessible name is a fixed phrase, so the sentence itself is given as the description.
    invitation_->setAccessibleDescription(start.invitation);
    recent_->show(start.recent);
}

}  // namespace velmoria
