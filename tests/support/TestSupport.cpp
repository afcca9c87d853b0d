/*
 * Polls the application every 20 ms for modal widgets and message boxes, so that a test can answer
 * or dismiss them from inside the nested event loop that shows them.
 */
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <memory>

void WhenModalShows(std::function<void(QWidget*)> respond, int timeoutMs)
{
    // The lambda holds the timer and the clock, so they outlive this function; polling stops at
    // the first modal widget found or once timeoutMs has passed.
    auto timer = std::make_shared<QTimer>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, qApp, [timer, clock, respond, timeoutMs] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            respond(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
        }
    });
    timer->start();
}

QString MessageShownBy(const std::function<void()>& action, int timeoutMs)
{
    QString text;
    // The box has to show while action() runs, because the lambda refers to text in this frame.
    WhenModalShows([&text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            box->accept();
        } else {
            modal->close();
        }
    }, timeoutMs);
    action();
    return text;
}

MessageBoxWatcher::MessageBoxWatcher()
    : texts_(std::make_shared<QStringList>())
    , timer_(std::make_unique<QTimer>())
{
    timer_->setInterval(20);
    // Unlike WhenModalShows, it never stops polling: it accepts every visible message box it finds
    // and records their texts in the order it finds them.
    QObject::connect(timer_.get(), &QTimer::timeout, qApp, [texts = texts_] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                *texts << box->text();
                box->accept();
            }
        }
    });
    timer_->start();
}

MessageBoxWatcher::~MessageBoxWatcher() = default;
