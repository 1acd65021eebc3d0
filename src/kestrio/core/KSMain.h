#pragma once
// The root of the SDK's module tree: parent modules register here and report when their
// initialisation ends.

#include <vector>

#include "engine/core/Component.h"
#include "kestrio/core/IKSModule.h"
#include "kestrio/core/KSSingleton.h"

namespace Kestrio {

class KSMain : public engine::ComponentOf<KSMain, KSSingleton<KSMain>> {
  public:
    static constexpr const char* kClassName = "KSMain";

    void RegisterModule(IKSModule* module);
    void ModuleInitialized(IKSModule* module, bool success);

    const std::vector<IKSModule*>& Modules() const { return modules_; }
    // Modules that have reported, successfully or not.
    int ReportedCount() const { return reported_; }

  protected:
    void onCreate() override;

  private:
    std::vector<IKSModule*> modules_;
    int reported_ = 0;
};

}  // namespace Kestrio
