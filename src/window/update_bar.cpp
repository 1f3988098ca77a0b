/*
 * Lays out one row, a stretching text and two buttons, which stays hidden from construction until
 * offer() fills in the text and shows it. Either button hides it again, and a later offer()
 * replaces the text and brings the row back.
 */
#include "window/update_bar.h"

#include "settings.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace velmoria {

// The label has no parent until addWidget() puts it in this frame's layout; from then on the frame
// owns and deletes it, as it does the buttons.
UpdateBar::UpdateBar() : text_(new QLabel) {
    setObjectName(QStringLiteral("UpdateBar"));
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Nueva versión disponible"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 4, 4);
    text_->setObjectName(QStringLiteral("UpdateBarText"));
    text_->setTextFormat(Qt::PlainText);
    auto* download = new QPushButton(QStringLiteral("Descargar"));
    download->setObjectName(QStringLiteral("DownloadButton"));
    download->setAccessibleDescription(QStringLiteral("Abre la página de descarga"));
    auto* not_now = new QPushButton(QStringLiteral("Ahora no"));
    not_now->setObjectName(QStringLiteral("NotNowButton"));
    not_now->setAccessibleDescription(QStringLiteral("Oculta este aviso"));
    for (QPushButton* button : {download, not_now}) {
        // Enter in the search field searches; it never presses a button of the bar.
        button->setAutoDefault(false);
    }
    connect(download, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(DOWNLOAD_URL)));
        hide();
    });
    connect(not_now, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(text_, 1);
    layout->addWidget(download);
    layout->addWidget(not_now);
    hide();
}

void UpdateBar::offer(const QString& newer, const QString& current) {
    // Both values go in through one arg() call, so a "%2" inside `newer` would stay as text
    // instead of being replaced by `current`.
    text_->setText(QStringLiteral("Hay una nueva versión (%1). Tienes la %2.").arg(newer, current));
    setAccessibleDescription(text_->text());
    show();
}

}  // namespace velmoria
