#pragma once
// A pool of component items cloned from a template: idle items wait inactive on a stack and are
// handed out last in, first out; the pool clones more when it runs dry and never destroys any.

#include <algorithm>
#include <functional>
#include <memory>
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
        std::weak_ptr<ObjectPool*> pool = self_;
        item->Initialize([pool](T* back) {
            if (auto p = pool.lock()) {
                (*p)->Push(back);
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

    engine::Ref<engine::GameObject> template_;
    std::vector<engine::Ref<T>> pooled_;
    std::shared_ptr<ObjectPool*> self_ = std::make_shared<ObjectPool*>(this);
};

}  // namespace framework
