#pragma once
// A service module that belongs to a parent module (an ad network under the mediation manager):
// it registers with the parent and tells it when its own initialisation ends.

#include "kestrio/core/KSModuleTemplate.h"

namespace Kestrio {

template <class T, class N, class P>
class KSModuleChild : public KSModuleTemplate<T, N> {
  public:
    static P& Parent() { return P::Instance(); }

  protected:
    void onCreate() override {
        KSModuleTemplate<T, N>::onCreate();
        if (this->duplicate_) {
            return;
        }
        Parent().AddModule(this);
        this->SetMaxInitTime(3);
        this->Callbacks().OnInitialized.add(
            [this](bool) { Parent().ChildModuleInitialized(this); });
    }
};

}  // namespace Kestrio
