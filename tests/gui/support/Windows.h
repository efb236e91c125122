#pragma once

// Driving modal windows from a test: the test arranges what to do with a window before the
// click that opens it, since the click returns only when the window has closed.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

// Test failures show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace skz::test {

// Runs `act` on the first visible top-level window of class Window, as soon as one is up.
// Polls the event loop every few milliseconds; gives up after `patienceMs`.
template <typename Window>
void WhenShown(std::function<void(Window&)> act, int patienceMs = 30000) {
    auto timer = std::make_shared<QTimer>();
    auto waited = std::make_shared<int>(0);
    constexpr int pollMs = 5;
    QObject::connect(timer.get(), &QTimer::timeout, [timer, waited, act, patienceMs]() mutable {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(widget);
            if (window != nullptr && window->isVisible()) {
                timer->stop();
                act(*window);
                timer.reset();
                return;
            }
        }
        *waited += pollMs;
        if (*waited > patienceMs) {
            timer->stop();
            timer.reset();
        }
    });
    timer->start(pollMs);
}

// The child of `window` with that object name; throws when there is none.
template <typename Child> Child& Find(QWidget& window, const char* name) {
    auto* child = window.findChild<Child*>(QString::fromLatin1(name));
    if (child == nullptr) {
        throw std::runtime_error(std::string("no control named ") + name);
    }
    return *child;
}

} // namespace skz::test
