// Widgets of cleared pages kept for the next pages to show again. A widget made for the
// page carries a key naming everything it shows and does. Clearing the page hides every
// widget; those without a key go to the event loop to delete, the keyed ones are kept
// for two pages, and a page takes back a kept widget with the key it needs instead of
// making and styling a new one, which is most of what showing a page costs. A page shown
// again (the same search, or back and forward between two pages) repeats all its
// widgets; a related Pokémon's page some of them (the same weaknesses, counters or
// chain).
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace velmoria {

// A key made of `parts`, each kept whole: no two lists of parts give the same key.
QString page_key(const QStringList& parts);

// Marks `widget` as showing what `key` names.
void set_page_key(QWidget* widget, const QString& key);

class KeptWidgetsBatch;

class KeptWidgets {
public:
    // What is kept is deleted with `owner` at the latest.
    explicit KeptWidgets(QObject* owner);
    KeptWidgets(const KeptWidgets&) = delete;
    KeptWidgets& operator=(const KeptWidgets&) = delete;
    ~KeptWidgets();

    // A new page is being made: widgets kept since the page before last and not taken
    // back go to the event loop to delete; those kept since then stay at hand.
    void start_page();
    // `widget`, taken off the page and hidden, is kept when it has a key, for this page
    // and the next. Says whether it was kept; one that wasn't is the caller's to delete.
    bool keep(QWidget* widget);
    // A kept widget with `key` (the most recently kept first), no longer kept, still
    // hidden; nullptr when none is kept.
    QWidget* take(const QString& key);

private:
    // Starts watching `batch`: when it is deleted (with the owner), it is forgotten.
    QMetaObject::Connection watch(KeptWidgetsBatch*& batch);

    QObject* owner_;
    // Kept since the last start_page(), and since the one before.
    KeptWidgetsBatch* batch_ = nullptr;
    KeptWidgetsBatch* older_ = nullptr;
    QMetaObject::Connection batch_watch_;
    QMetaObject::Connection older_watch_;
};

// A kept widget with `key`, shown again (to its parent: a page filled out of sight stays
// out of sight), or else a new one from `make`, marked with `key`, which its layout
// shows. A kept widget moves to the end of its parent's children, where a new one
// would go: a screen reader reads the children in that order.
template <class Make>
QWidget* kept_or_made(KeptWidgets& kept, const QString& key, Make&& make) {
    if (QWidget* widget = kept.take(key)) {
        widget->raise();
        widget->show();
        return widget;
    }
    QWidget* widget = std::forward<Make>(make)();
    set_page_key(widget, key);
    return widget;
}

}  // namespace velmoria
