#pragma once
// One scene component per class, found or made on demand: Instance() returns the known one, else
// one found in the loaded scenes, else a new object named after the class that survives loads.

#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Kestrio {

template <class T>
class KSSingleton : public engine::Component {
  public:
    static T& Instance() {
        std::lock_guard<std::recursive_mutex> lock(mutex());
        if (known()) {
            return *known().get();
        }
        engine::Engine& e = engine::Engine::get();
        if (T* found = e.findFirst<T>(true)) {
            known() = found;
            return *found;
        }
        engine::GameObject* obj = e.createObject(T::kClassName);
        e.keepAcrossLoads(obj);
        T* made = obj->addComponent<T>();
        known() = made;
        engine::Log::debug("[KSSingleton] An instance of {} has been created.", T::kClassName);
        return *made;
    }
    // The instance if one is known, without making one.
    static T* Existing() { return known().get(); }

  protected:
    static engine::Ref<T>& known() {
        static engine::Ref<T> ref;
        return ref;
    }

  private:
    static std::recursive_mutex& mutex() {
        static std::recursive_mutex m;
        return m;
    }
};

}  // namespace Kestrio
