#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

Component::~Component() {
    token_->alive = false;
}

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    markChanged();
    if (!owner_ || !owner_->activeInHierarchy()) {
        return;
    }
    if (on) {
        becameActive();
    } else {
        runDisable();
    }
    if (Engine::exists()) {
        Engine::get().relist(this);
    }
}

void Component::markChanged() {
    if (owner_) {
        owner_->transform().markChanged();
    }
}

void Component::becameActive() {
    Engine::get().componentBecameActive(this);
}

void Component::runCreate() {
    if (!created_ && token_->alive) {
        created_ = true;
        onCreate();
    }
}

void Component::runEnable() {
    if (created_ && !enabledNotified_ && !dying_ && activeAndEnabled()) {
        enabledNotified_ = true;
        Engine::get().relist(this);
        onEnable();
    }
}

void Component::runDisable() {
    if (enabledNotified_) {
        enabledNotified_ = false;
        if (Engine::exists()) {
            Engine::get().stopRoutinesOf(this);
            Engine::get().relist(this);
        }
        onDisable();
    }
}

namespace {
// A class that overrides no hook: its table holds the base's code for each.
struct NoHooks final : ComponentOf<NoHooks> {};
}  // namespace

// Reads the code address each hook has in the object's virtual table and compares it with the
// base's, by the Itanium C++ ABI that GCC and Clang use on Linux and Android (on ARM the
// virtual flag of a member pointer sits in its adjustment). Elsewhere every hook counts as
// overridden, which only costs visits. An override folded into the base's empty body by the
// linker does nothing either, so leaving it out of its pass changes nothing.
unsigned Component::overriddenHooks(const Component& c) {
    using Hook = void (Component::*)();
#if defined(__GNUC__) || defined(__clang__)
    struct Rep {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(Hook) == sizeof(Rep));
    auto entry = [](const Component& obj, Hook h) -> const void* {
        Rep r;
        std::memcpy(&r, &h, sizeof r);
#if defined(__arm__) || defined(__aarch64__)
        if (!(r.adj & 1)) {
            return nullptr;
        }
        std::uintptr_t offset = r.ptr;
#else
        if (!(r.ptr & 1)) {
            return nullptr;
        }
        std::uintptr_t offset = r.ptr - 1;
#endif
        const char* table = nullptr;
        std::memcpy(&table, &obj, sizeof table);
        const void* code = nullptr;
        std::memcpy(&code, table + offset, sizeof code);
        return code;
    };
    // The answer depends on the class alone: kept by virtual table, as the class's first
    // component asked for it.
    struct Kept {
        const void* table = nullptr;
        unsigned bits = 0;
    };
    static Kept kept[64];
    const void* ownTable = nullptr;
    std::memcpy(&ownTable, &c, sizeof ownTable);
    Kept& k = kept[(reinterpret_cast<std::uintptr_t>(ownTable) >> 4) % std::size(kept)];
    if (k.table == ownTable) {
        return k.bits;
    }
    static const NoHooks plain;
    const std::pair<ListSlot, Hook> hooks[] = {{kFirstFrameList, &Component::onFirstFrame},
                                               {kFixedStepList, &Component::onFixedStep},
                                               {kFrameList, &Component::onFrame},
                                               {kLateFrameList, &Component::onLateFrame}};
    unsigned bits = 0;
    for (const auto& [slot, hook] : hooks) {
        const void* base = entry(plain, hook);
        if (!base || entry(c, hook) != base) {
            bits |= 1u << slot;
        }
    }
    k = {ownTable, bits};
    return bits;
#else
    (void)c;
    return (1u << kFirstFrameList) | (1u << kFixedStepList) | (1u << kFrameList) |
           (1u << kLateFrameList);
#endif
}

RoutineId Component::startRoutine(Routine r) {
    return Engine::get().startRoutine(this, std::move(r));
}

RoutineId Component::delayCall(float seconds, std::function<void()> fn, bool unscaled) {
    return Engine::get().delayCall(this, seconds, std::move(fn), unscaled);
}

void Component::stopRoutine(RoutineId id) {
    Engine::get().stopRoutine(id);
}

Component* Component::copyTo(GameObject& dest) const {
    std::unique_ptr<Component> copy = copyListedFields();
    Component* raw = copy.get();
    dest.attach(std::move(copy));
    return raw;
}

std::string Component::className(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

void Component::stopAllRoutines() {
    Engine::get().stopRoutinesOf(this);
}

}  // namespace engine
