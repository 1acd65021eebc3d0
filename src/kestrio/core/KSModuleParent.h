/*
 * Counts child modules in as they register and out as they report, then completes the parent's own
 * initialisation with their combined result. Children register in onCreate, the first frame notes
 * whether there are any, and Initialize raises the event from which children can start. A parent
 * without children completes at once.
 */
#pragma once
// A service module whose initialisation waits for its child modules (the mediation manager and
// its ad networks). It reports to the root module once it is done.

#include <vector>

#include "kestrio/core/KSMain.h"
#include "kestrio/core/KSModuleTemplate.h"

namespace Kestrio {

template <class T, class N>
class KSModuleParent : public KSModuleTemplate<T, N> {
  public:
    void AddModule(IKSModule* child) {
        _childrenToInitialize += 1;
        _childModules.push_back(child);
    }

    void ChildModuleInitialized(IKSModule* child) {
        _childrenToInitialize -= 1;
        // A failed required child makes the result false for good; an optional one leaves it
        // alone. With two children, a ready required one gives true and count 1, then a failed
        // optional one gives true && (false || true) and count 0, so the parent succeeds.
        _initializationSucceeded =
            _initializationSucceeded && (child->IsInitialized() || !child->IsRequired());
        if (_childrenToInitialize <= 0) {
            EndOfInitializationStatus(_initializationSucceeded);
            this->InitializationComplete(_initializationSucceeded);
        }
    }

    const std::vector<IKSModule*>& ChildModules() const { return _childModules; }
    bool HasNoImplementation() const { return _noImplementation; }

  protected:
    void onCreate() override {
        KSModuleTemplate<T, N>::onCreate();
        if (this->duplicate_) {
            return;
        }
        KSMain::Instance().RegisterModule(this);
        this->Callbacks().OnInitialized.add(
            [this](bool success) { KSMain::Instance().ModuleInitialized(this, success); });
    }

    void onFirstFrame() override {
        KSModuleTemplate<T, N>::onFirstFrame();
        if (this->duplicate_) {
            return;
        }
        // Children register in onCreate, so the list is read on the first frame. Initialize has to
        // run after this for an empty parent to be recognised.
        if (_childModules.empty()) {
            _noImplementation = true;
        }
    }

    void InitializeModule() override {
        if (_noImplementation) {
            this->log(spdlog::level::info, "No implementation.");
            this->InitializationComplete(true);
        }
    }

    void EndOfInitializationStatus(bool success) {
        if (success) {
            return;
        }
        // Once the overall result is a failure, optional children that are not ready are listed
        // too.
        for (IKSModule* child : _childModules) {
            if (!child->IsInitialized()) {
                this->log(spdlog::level::err,
                          child->ModuleName() + " module initialization failed !");
            }
        }
    }

    float _childrenToInitialize = 0;
    bool _initializationSucceeded = true;
    std::vector<IKSModule*> _childModules;
    bool _noImplementation = false;
};

}  // namespace Kestrio
