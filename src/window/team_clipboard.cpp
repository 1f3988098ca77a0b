// The team view's buttons that move whole teams: "Copiar como texto" puts the team on
// the clipboard in the text format team tools share (page/team_text.h), "Pegar equipo"
// takes one from it in place of the team, and "Vaciar equipo" empties the team. The two
// that drop the player's team ask first.
#include "page/answer_store.h"
#include "page/team_text.h"
#include "window/team_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

namespace velmoria {
namespace {

// Asks `question`; true when the player answers "Sí". "No" is the default, so that Enter
// drops nothing.
bool confirmed(QWidget* parent, const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Tells `text` in a box of its own; the text is shown as written (pasted names are no
// markup).
void inform(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// What a pasted text had that the team could not take, a sentence each.
QStringList paste_problems(const PastedTeam& pasted) {
    QStringList problems;
    if (!pasted.unknown.isEmpty()) {
        problems << QStringLiteral("No se reconocieron: %1.")
                        .arg(pasted.unknown.join(QStringLiteral(", ")));
    }
    if (pasted.left_out > 0) {
        problems << QStringLiteral("Solo caben seis: se dejaron fuera %1.").arg(pasted.left_out);
    }
    return problems;
}

}  // namespace

void TeamView::copy_team() {
    if (team_.members.empty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(team_text(team_, store_.names_table()));
    hooks_.report(QStringLiteral("Equipo copiado como texto."));
}

void TeamView::paste_team() {
    read_team();
    const PastedTeam pasted =
        read_team_text(QGuiApplication::clipboard()->text(), store_.names_table());
    const QStringList problems = paste_problems(pasted);
    const QString title = QStringLiteral("Pegar equipo");
    if (pasted.team.members.empty()) {
        hooks_.report(QStringLiteral("El texto copiado no tiene ningún Pokémon reconocible."));
        if (!problems.isEmpty()) {
            inform(window(), title, problems.join(u'\n'));
        }
        return;
    }
    if (!team_.members.empty() &&
        !confirmed(window(), title, QStringLiteral("¿Reemplazar tu equipo por el pegado?"))) {
        return;
    }
    change_team(pasted.team);
    if (problems.isEmpty()) {
        hooks_.report(QStringLiteral("Equipo pegado."));
        return;
    }
    hooks_.report(problems.join(u' '));
    inform(window(), title, problems.join(u'\n'));
}

void TeamView::clear_team() {
    if (team_.members.empty() || !confirmed(window(), QStringLiteral("Vaciar equipo"),
                                            QStringLiteral("¿Vaciar el equipo?"))) {
        return;
    }
    change_team(Team{});
    hooks_.report(QStringLiteral("Equipo vaciado."));
}

}  // namespace velmoria
