#pragma once

#include <memory>

namespace plat {

// Base of every counted object of the platform and the application: view controllers, the
// application delegate, anything a closure or the notification centre refers to. Counted
// references are std::shared_ptr; references held without ownership are std::weak_ptr.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

// A counted reference to an object from inside one of its own member functions.
template <class T> std::shared_ptr<T> retained(T* object) {
    return std::static_pointer_cast<T>(object->shared_from_this());
}
template <class T> std::weak_ptr<T> weakly(T* object) {
    return retained(object);
}

} // namespace plat
