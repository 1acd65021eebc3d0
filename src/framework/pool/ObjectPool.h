#pragma once
// A pool of component items cloned from a template: idle items wait inactive on a stack and are
// handed out last in, first out; the pool clones more when it runs dry and never destroys any.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "framework/pool/IPool.h"
#include "framework/pool/IPoolable.h"

namespace framework {

template <class T>
class ObjectPool : public IPool<T> {
  public:
    using Action = std::function<void(T*)>;

    std::function<void(T*)> pullObject;
    std::function<void(T*)> pushObject;

    explicit ObjectPool(engine::GameObject* tmpl, int numToSpawn = 0) : template_(tmpl) {
        Spawn(numToSpawn);
    }
    ObjectPool(engine::GameObject* tmpl, Action pull, Action push, int numToSpawn = 0)
        : pullObject(std::move(pull)), pushObject(std::move(push)), template_(tmpl) {
        Spawn(numToSpawn);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { Registry::leave(link_); }

    int pooledCount() const {
        return static_cast<int>(std::count_if(pooled_.begin(), pooled_.end(),
                                              [](const engine::Ref<T>& r) { return bool(r); }));
    }

    // Null when the template has no component of type T.
    T* Pull() override {
        T* item = nullptr;
        while (!item && !pooled_.empty()) {
            item = pooled_.back().get();  // items destroyed with their scene are skipped
            pooled_.pop_back();
        }
        if (!item) {
            item = make();
        }
        if (!item) {
            return nullptr;
        }
        item->gameObject().setActive(true);
        // Each pulled item gets a return action that outlives nothing: once the pool is gone it
        // does nothing.
        const Link link = link_;
        item->Initialize([link](T* back) {
            if (ObjectPool* p = Registry::find(link)) {
                p->Push(back);
            }
        });
        if (pullObject) {
            pullObject(item);
        }
        return item;
    }
    T* Pull(const engine::Vec3& position) {
        T* item = Pull();
        if (item) {
            item->transform().setPosition(position);
        }
        return item;
    }
    T* Pull(const engine::Vec3& position, const engine::Quat& rotation) {
        T* item = Pull(position);
        if (item) {
            item->transform().setRotation(rotation);
        }
        return item;
    }
    engine::GameObject* PullSceneObject() {
        T* item = Pull();
        return item ? &item->gameObject() : nullptr;
    }
    engine::GameObject* PullSceneObject(const engine::Vec3& position) {
        T* item = Pull(position);
        return item ? &item->gameObject() : nullptr;
    }
    engine::GameObject* PullSceneObject(const engine::Vec3& position,
                                        const engine::Quat& rotation) {
        T* item = Pull(position, rotation);
        return item ? &item->gameObject() : nullptr;
    }

    // Deactivating the item sends it back once more through its own return action; an item
    // already idle is not stored twice.
    void Push(T* item) override {
        if (!item || idle(item)) {
            return;
        }
        pooled_.emplace_back(item);
        if (pushObject) {
            pushObject(item);
        }
        item->gameObject().setActive(false);
    }

  private:
    bool idle(const T* item) const {
        return std::any_of(pooled_.begin(), pooled_.end(),
                           [item](const engine::Ref<T>& r) { return r.get() == item; });
    }
    T* make() {
        if (!template_) {
            return nullptr;
        }
        engine::GameObject* copy = engine::Engine::get().clone(*template_);
        // Room for every item made to wait at once, taken now, while the pool grows anyway, so
        // a later push never has to.
        const size_t made = static_cast<size_t>(++made_);
        if (made > pooled_.capacity()) {
            pooled_.reserve(std::max(made, pooled_.capacity() * 2));
        }
        return copy->getComponent<T>();
    }
    void Spawn(int number) {
        for (int i = 0; i < number; ++i) {
            T* item = make();
            if (!item) {
                return;
            }
            pooled_.emplace_back(item);
            item->gameObject().setActive(false);
        }
    }

    // Return actions name their pool by a slot and the slot's generation rather than hold a
    // pointer: the two numbers fit inside the action without a heap block, so a pull allocates
    // nothing, and a pool that is gone reads as an emptied slot or a newer generation.
    struct Link {
        uint32_t slot;
        uint32_t generation;
    };
    struct Registry {
        struct Entry {
            ObjectPool* pool = nullptr;
            uint32_t generation = 0;
        };
        // Never destroyed: pools held in static storage leave it while the program exits.
        static std::vector<Entry>& entries() {
            static auto* all = new std::vector<Entry>();
            return *all;
        }
        static Link join(ObjectPool* pool) {
            std::vector<Entry>& all = entries();
            for (size_t i = 0; i < all.size(); ++i) {
                if (!all[i].pool) {
                    all[i].pool = pool;
                    return {static_cast<uint32_t>(i), ++all[i].generation};
                }
            }
            all.push_back({pool, 1});
            return {static_cast<uint32_t>(all.size() - 1), 1};
        }
        static void leave(Link link) {
            std::vector<Entry>& all = entries();
            if (link.slot < all.size() && all[link.slot].generation == link.generation) {
                all[link.slot].pool = nullptr;
            }
        }
        static ObjectPool* find(Link link) {
            const std::vector<Entry>& all = entries();
            if (link.slot < all.size() && all[link.slot].generation == link.generation) {
                return all[link.slot].pool;
            }
            return nullptr;
        }
    };

    engine::Ref<engine::GameObject> template_;
    std::vector<engine::Ref<T>> pooled_;
    int made_ = 0;
    Link link_ = Registry::join(this);
};

}  // namespace framework
