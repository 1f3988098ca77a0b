/*
 * Queues each write as a call on an object living in a low-priority thread, whose event loop runs
 * them in turn.
 */
#include "window/settings_writer.h"

#include <QObject>

#include <utility>

namespace velmoria {

SettingsWriter::SettingsWriter() : worker_(new QObject) {
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("SettingsWriter"));
    thread_.start(QThread::LowPriority);
}

SettingsWriter::~SettingsWriter() {
    // After the writes already asked for, in their turn.
    QMetaObject::invokeMethod(
        worker_, [this] { thread_.quit(); }, Qt::QueuedConnection);
    // The worker is deleted only once its thread has ended, so no queued write can still need it.
    thread_.wait();
    delete worker_;
}

void SettingsWriter::write(std::function<void()> write) {
    QMetaObject::invokeMethod(worker_, std::move(write), Qt::QueuedConnection);
}

}  // namespace velmoria
