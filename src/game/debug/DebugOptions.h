#pragma once
// The game's page of the developer panel: level navigation and a few settings for testers. The
// level actions change the level number shown and reported, then reload the scene.

#include <functional>
#include <string_view>
#include <vector>

namespace platform {
class DebugPanel;
}

namespace game {

class DebugOptions {
  public:
    static constexpr const char* kLevelPage = "Level Change";
    static constexpr const char* kSettingsPage = "Settings";

    static DebugOptions& Current();

    // Listens for property changes; nothing on this page raises one yet.
    std::vector<std::function<void(std::string_view)>> PropertyChanged;
    void OnPropertyChanged(std::string_view propertyName);

    void PrevLevel();
    void NextLevel();
    int TargetLevel() const;
    void setTargetLevel(int value);
    void GoTargetLevel();
    void RestartScene();
    void ClearAllPreferences();
    int QualityLevel() const;
    void setQualityLevel(int value);

    // Lists the members on the panel's two pages.
    void install(platform::DebugPanel& panel);

  private:
    void closePanel();
    void reload();
};

}  // namespace game
