#pragma once
// A ready-made pooled component: deactivating its object (or calling ReturnToPool) gives it back
// to the pool that handed it out.

#include <functional>

#include "engine/core/Component.h"
#include "framework/pool/IPoolable.h"

namespace framework {

class PoolObject : public engine::ComponentOf<PoolObject>, public IPoolable<PoolObject> {
  public:
    std::function<void(PoolObject*)> returnToPool;

    static engine::FieldList<PoolObject> fields() {
        return engine::FieldList<PoolObject>().add("returnToPool", &PoolObject::returnToPool);
    }

    void Initialize(std::function<void(PoolObject*)> returnAction) override;
    void ReturnToPool() override;

  protected:
    void onDisable() override;
};

}  // namespace framework
