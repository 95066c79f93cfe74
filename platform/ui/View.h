#pragma once

#include <QWidget>

namespace plat {

// A plain view: a widget that holds other views. Any widget can carry a tag, an integer kept in
// the dynamic property "tag" (interface files set it as a property of that name); 0 is "no tag".
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
};

int tagOf(const QWidget* view);
void setTag(QWidget* view, int tag);

// The view itself when it bears the tag, else the first descendant that does (breadth first,
// children in order), else null.
QWidget* viewWithTag(QWidget* view, int tag);
template <class T> T* viewWithTag(QWidget* view, int tag) {
    return qobject_cast<T*>(viewWithTag(view, tag));
}

// Sets the frame in the parent's coordinates (points).
void setFrame(QWidget* view, const QRect& frame);

} // namespace plat
