#pragma once
// The play controller of a level scene: play state, move budget and count, the countdown of
// challenge levels, diamonds of this level and the balance, and the star rating.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/GameState.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Draggable;
class PenSlot;
class PyramidGenerator;

class GameManager : public engine::ComponentOf<GameManager> {
  public:
    static inline engine::Ref<GameManager> Instance;

    bool isChallengeLevel = false;
    int32_t MoveCounter = 0;
    int32_t MaxMoveCount = 10;
    engine::Ref<engine::Text> moveLeftText;
    engine::Ref<engine::Image> moveCountFill;
    engine::Ref<PyramidGenerator> pyramidGenerator;
    GameState _gameState = GameState::NotStarted;
    engine::Ref<engine::GameObject> player;
    int32_t collectedDiamond = 0;
    int32_t totalDiamond = 0;
    int32_t starCount = 1;
    engine::Ref<engine::Transform> stars;
    float MoveSecond = 0;
    int32_t passingTime = 0;

    // Hints: free ones left in this level, the label and advert icon of the hint button, and
    // whether the hint hand is showing.
    int32_t hintRight = 0;
    engine::Ref<engine::Text> hintLeftText;
    engine::Ref<engine::GameObject> hintAdIcon;
    bool isHintActive = false;
    engine::Ref<engine::GameObject> adnotready;
    engine::Ref<PenSlot> emptySlot;
    engine::Ref<Draggable> randomPen;

    void UpdateMoveText();
    int32_t CalculateStar();
    void ChangeGameState(GameState state) { _gameState = state; }
    bool DoIHaveEnoughMoney(int32_t neededMoney) const { return collectedDiamond >= neededMoney; }
    void MoneyAdd(int32_t money);
    // Shows one useful move with the hand: free while hints are left, then for a rewarded advert.
    void GetHint();
    // Slides the hand from randomPen to emptySlot until the next drop.
    void HintCreator();
    // Flashes the advert-not-ready notice: it rises and fades over 2 s.
    void MakeAdNotReadyAlert();

    // "mm:ss" of a whole number of seconds.
    static std::string countdownText(float seconds);

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void refreshHintButton();
    float maxGameSecond() const;

    float secondCounter = 1;
};

}  // namespace game
