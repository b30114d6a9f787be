/*
 * Keeps a scene's popups in entries looked up by class and decides each frame which of them move.
 * An entry owns its popup only until addToParent hands it to the parent container; from then on it
 * has just a weak reference, which reads as null once the popup is destroyed. play_loop takes at
 * most one reservation, then steps the front popup and the inactive ones. Popups report their
 * phases through the call_ methods, which update saizenmenPop_ and run the hooks.
 */
#include "shell/PopUpManager.h"

#include "platform/DisplayObjectContainer.h"

#include <algorithm>

PopUpManager::PopUpManager(Main* main, rt::DisplayObjectContainer* parentObj) : main_(main), parentObj_(parentObj) {}

PopUpManager::~PopUpManager() = default;

void PopUpManager::registInstance(std::type_index cls, std::unique_ptr<PopUp> p, std::uint32_t groupNo)
{
    p->setPopupManager(this);
    // openYoyaku needs this queue to exist. A queue the group already has keeps its reservations.
    openYoyakuQueue_.try_emplace(groupNo);
    rt::WeakRef<PopUp> ref(p.get());
    if (Entry* e = find(cls)) {
        // A class registered again reuses its entry, so lookups find the newest instance; an
        // earlier one the entry still owned is destroyed.
        e->group = groupNo;
        e->pop = ref;
        e->notYetAdded = std::move(p);
        return;
    }
    entries_.push_back(Entry{cls, groupNo, ref, std::move(p)});
}

void PopUpManager::registPopUpEvent(std::type_index cls, PopUpEvent e, std::function<void()> fn,
                                    std::function<bool(const PopUp&)> matches)
{
    // Hooks are taken only for a registered class, so regist has to come first.
    if (!find(cls))
        return;
    auto& list = hooks_[static_cast<std::size_t>(e)];
    // One hook per class and phase: a later registration replaces the function.
    for (auto& h : list)
        if (h.cls == cls) {
            h.fn = std::move(fn);
            return;
        }
    list.push_back(Hook{cls, std::move(matches), std::move(fn)});
}

const PopUpManager::Entry* PopUpManager::find(std::type_index cls) const
{
    for (auto& e : entries_)
        if (e.cls == cls)
            return &e;
    return nullptr;
}

PopUpManager::Entry* PopUpManager::find(std::type_index cls)
{
    for (auto& e : entries_)
        if (e.cls == cls)
            return &e;
    return nullptr;
}

const PopUpManager::Entry* PopUpManager::find(const PopUp& p) const
{
    for (auto& e : entries_)
        if (e.pop.get() == &p)
            return &e;
    return nullptr;
}

void PopUpManager::addToParent(Entry& e)
{
    // Moving the pointer out empties notYetAdded, which marks the popup as added. Without a parent
    // the entry goes on owning it.
    if (e.notYetAdded && parentObj_)
        parentObj_->addChild(std::move(e.notYetAdded));
}

void PopUpManager::_init()
{
    for (auto& e : entries_) {
        if (!e.notYetAdded)
            continue;
        e.notYetAdded->_init();
        addToParent(e);
    }
}

PopUp* PopUpManager::getPopUp(std::type_index cls) const
{
    const Entry* e = find(cls);
    return e ? e->pop.get() : nullptr;
}

PopUp* PopUpManager::openPopUp(std::type_index cls)
{
    Entry* e = find(cls);
    if (!e || !e->pop)
        return nullptr;
    addToParent(*e);
    PopUp* p = e->pop.get();
    // The popup is raised before _open because call_opening, run from there, makes it the front
    // only if it has the highest child index among active popups.
    if (parentObj_ && p->parent() == parentObj_)
        parentObj_->setChildIndex(*p, parentObj_->numChildren() - 1);
    // Hooks run by _open may destroy the popup. This reference does not keep it alive; it only
    // tells whether p may still be used and returned.
    rt::WeakRef<PopUp> keep(p);
    p->_open();
    if (keep)
        p->toSaizenmen();
    return keep.get();
}

PopUp* PopUpManager::findFront() const
{
    PopUp* best = nullptr;
    int bestIndex = -1;
    for (auto& e : entries_) {
        PopUp* p = e.pop.get();
        if (!p || !p->_isActive() || !parentObj_ || p->parent() != parentObj_)
            continue;
        int i = parentObj_->getChildIndex(*p);
        if (i > bestIndex) {
            bestIndex = i;
            best = p;
        }
    }
    return best;
}

void PopUpManager::play_loop()
{
    PopUp* front = findFront();
    const Entry* fe = front ? find(*front) : nullptr;
    for (auto& [group, queue] : openYoyakuQueue_) {
        // With a group 1 popup in front, a reservation in group 2 opens now while one in group 1
        // waits. With no front popup, the lowest group number that has a reservation is served.
        if ((fe && group == fe->group) || queue.empty())
            continue;
        std::type_index cls = queue.front();
        queue.pop_front();
        // The opened popup becomes this frame's front, so it gets its first step at once and a
        // former front that is still active gets none.
        front = openPopUp(cls);
        break;
    }
    // Who moves this frame is fixed before anyone moves.
    std::vector<rt::WeakRef<PopUp>> toStep;
    if (front)
        toStep.emplace_back(front);
    for (auto& e : entries_) {
        PopUp* p = e.pop.get();
        // Inactive includes closing, so a popup can finish its fade-out behind another one. The
        // front is excluded since it is already listed.
        if (p && p != front && !p->_isActive())
            toStep.emplace_back(p);
    }
    for (auto& w : toStep)
        if (PopUp* p = w.get())
            p->play_loop();
}

bool PopUpManager::isActive_Pop(std::type_index cls) const
{
    PopUp* p = getPopUp(cls);
    return p && p->_isActive();
}

bool PopUpManager::isClosed_Pop(std::type_index cls) const
{
    PopUp* p = getPopUp(cls);
    // A class with no living popup counts as closed. A closing popup is neither active nor closed.
    return !p || p->stat == PopUp::STAT_CLOSED;
}

bool PopUpManager::isActive_Group(std::uint32_t groupNo) const
{
    for (auto& e : entries_)
        if (e.group == groupNo && e.pop && e.pop->_isActive())
            return true;
    return false;
}

bool PopUpManager::isClosed_Group(std::uint32_t groupNo) const
{
    for (auto& e : entries_)
        if (e.group == groupNo && e.pop && e.pop->stat != PopUp::STAT_CLOSED)
            return false;
    return true;
}

void PopUpManager::openYoyaku(std::type_index cls)
{
    const Entry* e = find(cls);
    if (!e)
        return;
    auto q = openYoyakuQueue_.find(e->group);
    if (q == openYoyakuQueue_.end())
        return;
    auto& queue = q->second;
    // Reserving a class again moves it to the end: A, B, then A leaves B, A.
    queue.erase(std::remove(queue.begin(), queue.end(), cls), queue.end());
    queue.push_back(cls);
}

bool PopUpManager::isExistYoyaku(std::uint32_t groupNo) const
{
    auto q = openYoyakuQueue_.find(groupNo);
    return q != openYoyakuQueue_.end() && !q->second.empty();
}

void PopUpManager::runHooks(PopUpEvent e, const PopUp& p)
{
    // A hook may register further hooks; run the ones that existed when the phase began.
    auto list = hooks_[static_cast<std::size_t>(e)];
    for (auto& h : list)
        if (h.matches(p) && h.fn)
            h.fn();
}

void PopUpManager::call_opening(PopUp& p)
{
    // A popup opened below another active one leaves saizenmenPop_ as it is. The former front
    // hears call_toHaimen before openPopUp calls toSaizenmen on the new one.
    if (findFront() == &p) {
        PopUp* prev = saizenmenPop_.get();
        saizenmenPop_ = rt::WeakRef<PopUp>(&p);
        if (prev && prev->_isActive())
            prev->call_toHaimen();
    }
    runHooks(PopUpEvent::OPENING, p);
}

void PopUpManager::call_opened(PopUp& p) { runHooks(PopUpEvent::OPENED, p); }

void PopUpManager::call_closing(PopUp& p) { runHooks(PopUpEvent::CLOSING, p); }

void PopUpManager::call_closed(PopUp& p)
{
    // The popup set STAT_CLOSED before reporting, so findFront cannot return it again. With no
    // active popup left, saizenmenPop_ becomes empty.
    if (saizenmenPop_.get() == &p) {
        PopUp* next = findFront();
        saizenmenPop_ = rt::WeakRef<PopUp>(next);
        if (next)
            next->toSaizenmen();
    }
    runHooks(PopUpEvent::CLOSED, p);
}
