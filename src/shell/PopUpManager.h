#pragma once
#include "platform/Object.h"
#include "shell/PopUp.h"
#include "shell/PopUpEvent.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace rt {
class DisplayObjectContainer;
}

// One per scene: one instance per registered popup class, numbered groups with a reservation
// queue each, the front popup of every frame, and per-class hooks at the four phases. Active
// popups behind the front one are not stepped; a reservation waits only while the front popup
// belongs to its own group.
class PopUpManager : public rt::Object {
public:
    PopUpManager(Main* main, rt::DisplayObjectContainer* parentObj);
    ~PopUpManager() override;

    template <class T>
    T* regist(std::uint32_t groupNo = 0)
    {
        auto p = std::make_unique<T>(main_, parentObj_);
        T* raw = p.get();
        registInstance(typeid(T), std::move(p), groupNo);
        return raw;
    }
    template <class T>
    void registPopUpEvent(PopUpEvent e, std::function<void()> fn)
    {
        registPopUpEvent(typeid(T), e, std::move(fn), [](const PopUp& p) { return dynamic_cast<const T*>(&p) != nullptr; });
    }
    template <class T>
    T* getPopUp()
    {
        return dynamic_cast<T*>(getPopUp(typeid(T)));
    }
    template <class T>
    T* openPopUp()
    {
        return dynamic_cast<T*>(openPopUp(typeid(T)));
    }
    template <class T>
    bool isActive_Pop()
    {
        return isActive_Pop(typeid(T));
    }
    template <class T>
    bool isClosed_Pop()
    {
        return isClosed_Pop(typeid(T));
    }
    template <class T>
    void openYoyaku()
    {
        openYoyaku(typeid(T));
    }

    void _remove() {}
    void _init();
    void play_loop();
    bool isActive_Group(std::uint32_t groupNo) const;
    bool isClosed_Group(std::uint32_t groupNo) const;
    bool isExistYoyaku(std::uint32_t groupNo) const;

    PopUp* getPopUp(std::type_index cls) const;
    PopUp* openPopUp(std::type_index cls);
    bool isActive_Pop(std::type_index cls) const;
    bool isClosed_Pop(std::type_index cls) const;
    void openYoyaku(std::type_index cls);

    PopUp* saizenmenPop() const { return saizenmenPop_.get(); }
    // The active popup with the highest child index in the scene, or none.
    PopUp* findFront() const;

private:
    friend class PopUp;
    void call_opening(PopUp& p);
    void call_opened(PopUp& p);
    void call_closing(PopUp& p);
    void call_closed(PopUp& p);

    struct Entry {
        std::type_index cls;
        std::uint32_t group;
        rt::WeakRef<PopUp> pop;
        std::unique_ptr<PopUp> notYetAdded;
    };
    struct Hook {
        std::type_index cls;
        std::function<bool(const PopUp&)> matches;
        std::function<void()> fn;
    };
    void registInstance(std::type_index cls, std::unique_ptr<PopUp> p, std::uint32_t groupNo);
    void registPopUpEvent(std::type_index cls, PopUpEvent e, std::function<void()> fn,
                          std::function<bool(const PopUp&)> matches);
    const Entry* find(std::type_index cls) const;
    Entry* find(std::type_index cls);
    const Entry* find(const PopUp& p) const;
    void runHooks(PopUpEvent e, const PopUp& p);
    void addToParent(Entry& e);

    Main* main_;
    rt::DisplayObjectContainer* parentObj_;
    std::vector<Entry> entries_;
    std::map<std::uint32_t, std::deque<std::type_index>> openYoyakuQueue_;
    std::array<std::vector<Hook>, 4> hooks_;
    rt::WeakRef<PopUp> saizenmenPop_;
};
