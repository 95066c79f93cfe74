/*
 * Reads, writes and searches for integer tags on widgets; a null widget is accepted throughout and
 * gives 0, null or no effect.
 */
#include "platform/ui/View.h"

#include <QQueue>
#include <QVariant>

namespace plat {

View::View(QWidget* parent) : QWidget(parent) {}

int tagOf(const QWidget* view) {
    if (!view)
        return 0;
    bool ok = false;
    const int tag = view->property("tag").toInt(&ok);
    return ok ? tag : 0;
}

void setTag(QWidget* view, int tag) {
    if (view)
        view->setProperty("tag", tag);
}

QWidget* viewWithTag(QWidget* view, int tag) {
    if (!view)
        return nullptr;
    QQueue<QWidget*> queue;
    queue.enqueue(view);
    // The queue finishes one level before the next, so a child with the tag wins over a
    // grandchild. Tag 0 matches the first untagged widget, often the view itself.
    while (!queue.isEmpty()) {
        QWidget* w = queue.dequeue();
        if (tagOf(w) == tag)
            return w;
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child))
                queue.enqueue(cw);
    }
    return nullptr;
}

void setFrame(QWidget* view, const QRect& frame) {
    if (view)
        view->setGeometry(frame);
}

} // namespace plat
