#pragma once
// What the SDK's tree of service modules knows of each member.

#include <string>

namespace Kestrio {

class IKSModule {
  public:
    virtual ~IKSModule() = default;
    virtual std::string ModuleVersion() const = 0;
    virtual std::string ModuleName() const = 0;
    virtual float TimeForInitialization() const = 0;
    virtual bool IsInitialized() const = 0;
    // Whether the remote configuration lets the module run.
    virtual bool MustBeInitialized() const = 0;
    // A module that is not required does not fail its parent when it fails.
    virtual bool IsRequired() const { return true; }
};

}  // namespace Kestrio
