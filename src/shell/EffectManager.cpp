/*
 * Finds the pool of a class by a linear search over the registered classes and starts a run on its
 * first living instance that is not active. Instances are held by weak reference, so each loop
 * over them skips those already destroyed. Starting, ending and stepping go through the virtual
 * methods of Effect, so nothing here needs the concrete class.
 */
#include "shell/EffectManager.h"

#include "shell/IntConv.h"

void EffectManager::setPool(std::type_index cls, std::vector<rt::WeakRef<Effect>> items)
{
    // Registering a class again replaces its references: the earlier instances stay with their
    // owner but get no further calls from here.
    if (Pool* p = find(cls)) {
        p->items = std::move(items);
        return;
    }
    effectDictionary_.push_back(Pool{cls, std::move(items)});
}

EffectManager::Pool* EffectManager::find(std::type_index cls)
{
    for (auto& p : effectDictionary_)
        if (p.cls == cls)
            return &p;
    return nullptr;
}

Effect* EffectManager::start(std::type_index cls, double posX, double posY, const std::any& data)
{
    Pool* p = find(cls);
    if (!p)
        return nullptr;
    for (auto& w : p->items) {
        Effect* e = w.get();
        if (!e || e->isActive())
            continue;
        e->x = toInt32(posX);
        e->y = toInt32(posY);
        // Data that does not count as given, such as 0 or false, is dropped, and the effect gets
        // the empty default instead.
        if (Effect::isPresent(data))
            e->_set(data);
        else
            e->_set();
        return e;
    }
    return nullptr;
}

void EffectManager::deleteClass(std::type_index cls)
{
    if (Pool* p = find(cls))
        for (auto& w : p->items)
            if (Effect* e = w.get())
                e->_del();
}

std::vector<Effect*> EffectManager::activeOf(std::type_index cls)
{
    std::vector<Effect*> out;
    if (Pool* p = find(cls))
        for (auto& w : p->items)
            if (Effect* e = w.get(); e && e->isActive())
                out.push_back(e);
    return out;
}

void EffectManager::_deleteAll()
{
    for (auto& p : effectDictionary_)
        for (auto& w : p.items)
            if (Effect* e = w.get())
                e->_del();
}

void EffectManager::_remove()
{
    for (auto& p : effectDictionary_)
        for (auto& w : p.items)
            if (Effect* e = w.get())
                e->_remove();
}

// A step must not register a class, as setPool can grow effectDictionary_ while this loop walks
// it.
void EffectManager::play_loop()
{
    for (auto& p : effectDictionary_)
        for (auto& w : p.items)
            if (Effect* e = w.get(); e && e->isActive())
                e->play_loop();
}
