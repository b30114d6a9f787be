/*
 * Keeps pools of effects by class: the templates turn a type into its type index and hand the work
 * to untyped methods. Registering builds the instances and passes their ownership to the display
 * container, or to the manager itself when it has none, while the pool keeps only weak references.
 * Starting, ending and stepping then reuse those instances and build no new ones.
 */
#pragma once
#include "platform/DisplayObjectContainer.h"
#include "shell/Effect.h"

#include <any>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

// Pools of effects with a fixed count per class, all built when the class is registered. A
// request when every instance of the class is busy is dropped, never queued.
class EffectManager {
public:
    explicit EffectManager(rt::DisplayObjectContainer* container) : container_(container) {}

    template <class T>
    void registEffect(std::uint32_t effectNumMax, const std::any& data = {})
    {
        std::vector<rt::WeakRef<Effect>> pool;
        bool withData = Effect::isPresent(data);
        for (std::uint32_t i = 0; i < effectNumMax; ++i) {
            std::unique_ptr<T> e;
            // Checked at compile time, so that a class with no constructor from the data still
            // compiles; it is then built without arguments.
            if constexpr (std::is_constructible_v<T, const std::any&>) {
                if (withData)
                    e = std::make_unique<T>(data);
            }
            if (!e)
                e = std::make_unique<T>();
            // Taken before the move below, which leaves e empty.
            rt::WeakRef<Effect> ref(static_cast<Effect*>(e.get()));
            if (container_)
                container_->addChild(std::move(e));
            else
                orphans_.push_back(std::move(e));
            pool.push_back(ref);
        }
        setPool(typeid(T), std::move(pool));
    }

    template <class T>
    T* _start(double posX, double posY, const std::any& data = {})
    {
        // The cast holds because registEffect files only T objects under typeid(T); null, for an
        // unknown class or a full pool, passes through.
        return static_cast<T*>(start(typeid(T), posX, posY, data));
    }
    template <class T>
    void _delete()
    {
        deleteClass(typeid(T));
    }
    template <class T>
    std::vector<T*> getActiveEffects()
    {
        std::vector<T*> out;
        for (Effect* e : activeOf(typeid(T)))
            out.push_back(static_cast<T*>(e));
        return out;
    }

    void _deleteAll();
    void _remove();
    void play_loop();

    Effect* start(std::type_index cls, double posX, double posY, const std::any& data);
    void deleteClass(std::type_index cls);
    std::vector<Effect*> activeOf(std::type_index cls);

private:
    struct Pool {
        std::type_index cls;
        std::vector<rt::WeakRef<Effect>> items;
    };
    void setPool(std::type_index cls, std::vector<rt::WeakRef<Effect>> items);
    Pool* find(std::type_index cls);

    // Not owned, may be null.
    rt::DisplayObjectContainer* container_;
    std::vector<Pool> effectDictionary_;
    // Owns the instances built without a container; nothing else would keep them alive.
    std::vector<std::unique_ptr<Effect>> orphans_;
};
