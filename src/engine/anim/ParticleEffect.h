#pragma once
// A burst of simple coloured particles (win confetti, sparkles) simulated in world space in the
// per-frame hook; a renderer draws particles() as coloured points or quads.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

class ParticleEffect : public ComponentOf<ParticleEffect> {
  public:
    enum class Shape {
        Sphere,  // from inside a ball, flying outwards
        Cone,    // from a disc, flying along the object's forward within coneAngle
    };

    // A value picked uniformly between min and max (both included) for each particle.
    struct Range {
        float min = 0;
        float max = 0;
    };

    struct Particle {
        Vec3 position;  // world space
        Vec3 velocity;
        Color color;
        float size = 0;
        float age = 0;
        float lifetime = 0;
        float startAlpha = 1;
    };

    // --- emission ---
    float duration = 1;  // seconds of one emission cycle
    bool loop = false;   // start another cycle (with another burst) when one ends
    bool playOnCreate = false;
    int burstCount = 30;      // particles emitted at the start of each cycle
    float ratePerSecond = 0;  // continuous emission during a cycle
    int maxParticles = 1000;

    // --- particles as they are born ---
    Color startColorMin = Color::white();  // each particle gets a colour between the two
    Color startColorMax = Color::white();
    Range startSize{0.1f, 0.1f};
    Range startSpeed{5, 5};
    Range lifetime{1, 1};
    float gravityModifier = 0;  // times 9.81 world units/s^2 downwards
    bool fadeOut = true;        // alpha falls to 0 over each particle's life

    Shape shape = Shape::Sphere;
    float radius = 0.5f;
    float coneAngle = 25;  // degrees from the forward axis at the disc's rim

    bool useUnscaledTime = false;

    // Starts a new cycle with a burst at the next step; particles alive now keep going.
    void play();
    // Ends emission; with clear the live particles vanish too.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // From play() until emission has ended and the last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // One simulation step; onFrame calls it with the frame time.
    void simulate(float dt);

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    void emit(int count);

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    bool burstPending_ = false;
    bool emitting_ = false;
    bool playing_ = false;
};

}  // namespace engine
