#pragma once
// Handles to engine objects that read as empty once their object is destroyed, and the
// bookkeeping that lets a clone retarget handles pointing inside the copied hierarchy.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/SmallBlocks.h"

namespace engine {

// Shared between an object and every handle to it; flipped when the object dies.
struct LifeToken {
    bool alive = true;
};

// A fresh token, from the small-block storage (one is made for every object and component).
std::shared_ptr<LifeToken> makeLifeToken();

class RefBase;

// Active while a hierarchy is being cloned: every handle constructed meanwhile registers here so
// that the clone can retarget handles that point at originals inside the copied hierarchy.
class CloneContext {
  public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* active() { return active_; }
    void track(RefBase* r) { refs_.push_back(r); }
    // A handle that goes while the clone is made is most often one just made: looked for from
    // the end.
    void untrack(RefBase* r) {
        for (size_t i = refs_.size(); i-- > 0;) {
            if (refs_[i] == r) {
                refs_[i] = refs_.back();
                refs_.pop_back();
                return;
            }
        }
    }
    // Maps an original object (a GameObject, Transform or Component) to its copy, whose token
    // must outlive the context.
    void map(const void* original, void* copy, const std::shared_ptr<LifeToken>& token) {
        map_.push_back({original, copy, &token});
    }
    // Retargets every tracked handle whose target was copied.
    void remapAll();

  private:
    struct Target {
        const void* original;
        void* ptr;
        const std::shared_ptr<LifeToken>* token;
    };
    // A handle is tracked once, from its construction to its destruction; a clone tracks a few
    // dozen, so a flat list serves.
    using RefSet = std::vector<RefBase*>;
    static RefSet& spareRefs();
    static std::vector<Target>& spareMap();

    static inline CloneContext* active_ = nullptr;
    CloneContext* previous_ = nullptr;
    // The outermost context borrows the storage of the one before it, so the many small clones
    // of a level reuse one set of buckets and one map.
    RefSet refs_;
    std::vector<Target> map_;
    friend class RefBase;
};

class RefBase {
  public:
    bool alive() const { return ptr_ && token_ && token_->alive; }

  protected:
    RefBase() = default;
    RefBase(void* p, std::shared_ptr<LifeToken> t) : ptr_(p), token_(std::move(t)) { track(); }
    RefBase(const RefBase& o) : ptr_(o.ptr_), token_(o.token_) { track(); }
    RefBase(RefBase&& o) noexcept : ptr_(o.ptr_), token_(std::move(o.token_)) {
        o.ptr_ = nullptr;
        track();
    }
    RefBase& operator=(const RefBase& o) {
        if (this != &o) {
            ptr_ = o.ptr_;
            token_ = o.token_;
        }
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        ptr_ = o.ptr_;
        token_ = std::move(o.token_);
        o.ptr_ = nullptr;
        return *this;
    }
    ~RefBase() {
        if (auto* c = CloneContext::active()) {
            c->untrack(this);
        }
    }
    void* raw() const { return alive() ? ptr_ : nullptr; }
    void* rawUnchecked() const { return ptr_; }

  private:
    void track() {
        if (ptr_) {
            if (auto* c = CloneContext::active()) {
                c->track(this);
            }
        }
    }
    void* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
    friend class CloneContext;
};

// A handle to a GameObject, Transform or Component (anything with lifeToken()).
template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p, p ? p->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return alive(); }
    // Compares targets, so two empty handles are equal however they became empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
};

}  // namespace engine
