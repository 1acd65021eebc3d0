#pragma once
// The showcase's switchboard: the stations of the gameplay kit, one of them selected at a time.
// Only the selected station's objects are active, so only its components run: several of them
// act on every press. It also keeps the heading of the screen up to date and knows the named
// pieces the scenario dump reports.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace scenes {

class ShowcaseStations : public engine::ComponentOf<ShowcaseStations> {
  public:
    using Json = nlohmann::ordered_json;
    // Writes a piece's readings into its own object of the dump.
    using Probe = std::function<void(Json&)>;

    struct Station {
        std::string key;
        std::string title;
        std::string help;
        // World pieces, and the station's own controls on the screen.
        engine::Ref<engine::GameObject> world;
        engine::Ref<engine::GameObject> screen;
        std::vector<std::pair<std::string, Probe>> probes;
    };

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> helpText;
    engine::Ref<engine::Text> statusText;
    // "Level: {state}", "Diamonds: {n}"; {} stand for the values.
    std::string statusFormat = "{state}   {diamonds}";
    // Texts of the play controller's states, NotStarted first.
    std::vector<std::string> stateNames;
    // The station buttons, in station order; the selected one wears its own colour.
    std::vector<engine::Ref<engine::Image>> stationButtons;
    engine::Color buttonColor, selectedColor;

    Station& add(Station s);
    void select(int index);
    int selected() const { return selected_; }
    const std::vector<Station>& stations() const { return stations_; }
    int find(const std::string& key) const;

    // The dump of the showcase: the station on show, the level's state and every piece.
    Json dump() const;

    // Puts value in place of every key ("{level}") in text: the labels' content formats.
    static void fill(std::string& text, const std::string& key, const std::string& value);
    // A world position or vector as the dump prints it.
    static Json vec(float x, float y, float z);
    static Json number(float f);

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void refreshStatus();

    std::vector<Station> stations_;
    int selected_ = -1;
    int shownState_ = -1;
    int shownDiamonds_ = -1;
};

}  // namespace scenes
