#pragma once
#include <concepts>
#include <memory>
#include <utility>

namespace rt {

// Base of everything that can be the target of a later call (listeners, timers, tweens, advert
// and HTTP results). Each object carries a life token; a WeakRef to it turns null the moment the
// object is destroyed, so a late callback finds nothing to call instead of a dangling pointer.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* p) : ptr_(p), token_(p ? p->lifeToken() : std::weak_ptr<void>()) {}
    WeakRef(T& p) : WeakRef(&p) {}
    template <class U>
    WeakRef(const WeakRef<U>& o) : ptr_(o.get()), token_(o.get() ? o.get()->lifeToken() : std::weak_ptr<void>()) {}

    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    // True when this handle was set to an object at some time (even one that has since died).
    bool wasSet() const { return ptr_ != nullptr; }
    void reset() { ptr_ = nullptr; token_.reset(); }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

// A guard that is alive as long as some owner is: lets a plain struct or lambda owner cut off
// the callbacks it registered without being an rt::Object itself.
class LifeGuard {
public:
    LifeGuard() : token_(std::make_shared<char>(0)) {}
    std::weak_ptr<void> token() const { return token_; }
    void kill() { token_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<char> token_;
};

// Whom a later call belongs to. Everything that can run later (listeners, delayed calls, timers,
// frame handlers, HTTP replies, sound notices, worker hand-overs) takes one, and is dropped unrun
// once that owner is gone. Pass the object whose members the callback touches:
//     button.addEventListener(MouseEvent::CLICK, [this](Event&) { onTap(); }, *this);
// Anything with a lifeToken() (every rt::Object) or a LifeGuard is an owner. The few subscribers
// that live as long as the process say so with Owner::wholeProcess().
class Owner {
public:
    template <class T>
        requires requires(const T& t) {
            { t.lifeToken() } -> std::convertible_to<std::weak_ptr<void>>;
        }
    Owner(const T& owner) : token_(owner.lifeToken())
    {
    }
    Owner(const LifeGuard& guard) : token_(guard.token()) {}
    // A token taken earlier; an empty one stands for an owner that is already gone.
    explicit Owner(std::weak_ptr<void> token) : token_(std::move(token)) {}

    // Never gone: for the few subscribers that live as long as the process.
    static Owner wholeProcess();

    bool alive() const { return !token_.expired(); }
    const std::weak_ptr<void>& token() const { return token_; }

private:
    std::weak_ptr<void> token_;
};

inline Owner Owner::wholeProcess()
{
    // NOTE: deliberately never freed, so it outlives every static that might still hold a call.
    static const std::shared_ptr<char>* forever = new std::shared_ptr<char>(std::make_shared<char>(0));
    return Owner(std::weak_ptr<void>(*forever));
}

} // namespace rt
