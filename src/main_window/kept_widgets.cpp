#include "kept_widgets.h"

#include <QMultiHash>
#include <QVariant>

namespace velmoria {
namespace {

constexpr const char* PAGE_KEY = "page_key";

}  // namespace

// Kept widgets by key. Deleting it deletes those still in it; one deleted otherwise
// (with its parent) leaves it at once. A batch for each cleared page, deleted as a
// whole, rather than each widget's own deleteLater: Qt takes a widget's second
// deleteLater for a duplicate of the first, so a widget taken back from its deletion
// could never be deleted later.
class KeptWidgetsBatch : public QObject {
public:
    using QObject::QObject;
    KeptWidgetsBatch(const KeptWidgetsBatch&) = delete;
    KeptWidgetsBatch& operator=(const KeptWidgetsBatch&) = delete;

    ~KeptWidgetsBatch() override {
        const QMultiHash<QString, QWidget*> left = std::exchange(widgets_, {});
        for (QWidget* widget : left) {
            delete widget;
        }
    }

    void add(const QString& key, QWidget* widget) {
        for (auto it = widgets_.constFind(key); it != widgets_.cend() && it.key() == key; ++it) {
            if (it.value() == widget) {
                return;
            }
        }
        widgets_.insert(key, widget);
        connect(widget, &QObject::destroyed, this, [this, widget] {
            widgets_.removeIf([widget](const auto& entry) { return entry.value() == widget; });
        });
    }

    QWidget* take(const QString& key) {
        const auto it = widgets_.find(key);
        if (it == widgets_.end()) {
            return nullptr;
        }
        QWidget* widget = it.value();
        widgets_.erase(it);
        disconnect(widget, nullptr, this, nullptr);
        return widget;
    }

private:
    QMultiHash<QString, QWidget*> widgets_;
};

QString page_key(const QStringList& parts) {
    QString key;
    for (const QString& part : parts) {
        // Each part after its length, so that a part holding the separator can't be
        // read as two.
        key += QString::number(part.size()) + u':' + part;
    }
    return key;
}

void set_page_key(QWidget* widget, const QString& key) {
    widget->setProperty(PAGE_KEY, key);
}

KeptWidgets::KeptWidgets(QObject* owner) : owner_(owner) {}

KeptWidgets::~KeptWidgets() {
    // The batches go with the owner.
    QObject::disconnect(batch_watch_);
    QObject::disconnect(older_watch_);
}

QMetaObject::Connection KeptWidgets::watch(KeptWidgetsBatch*& batch) {
    return QObject::connect(batch, &QObject::destroyed, [&batch] { batch = nullptr; });
}

void KeptWidgets::start_page() {
    QObject::disconnect(older_watch_);
    if (older_ != nullptr) {
        older_->deleteLater();
    }
    QObject::disconnect(batch_watch_);
    older_ = std::exchange(batch_, nullptr);
    if (older_ != nullptr) {
        older_watch_ = watch(older_);
    }
}

bool KeptWidgets::keep(QWidget* widget) {
    const QString key = widget->property(PAGE_KEY).toString();
    if (key.isEmpty()) {
        return false;
    }
    if (batch_ == nullptr) {
        batch_ = new KeptWidgetsBatch(owner_);
        batch_watch_ = watch(batch_);
    }
    batch_->add(key, widget);
    return true;
}

QWidget* KeptWidgets::take(const QString& key) {
    for (KeptWidgetsBatch* batch : {batch_, older_}) {
        if (QWidget* widget = batch != nullptr ? batch->take(key) : nullptr) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace velmoria
