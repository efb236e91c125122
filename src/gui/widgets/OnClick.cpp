/*
 * Attaches a click handler to a widget through an event filter, which Qt calls before the widget
 * handles the event itself.
 */
#include "gui/widgets/OnClick.h"

#include <QEvent>
#include <QMouseEvent>

namespace skz {

namespace {

class ClickFilter final : public QObject {
public:
    // The widget is the filter's parent, so the filter and its handler are deleted along with it.
    ClickFilter(QWidget* widget, std::function<void()> handler)
        : QObject(widget), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            handler_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

} // namespace

void OnClick(QWidget* widget, std::function<void()> handler) {
    widget->installEventFilter(new ClickFilter(widget, std::move(handler)));
}

} // namespace skz
