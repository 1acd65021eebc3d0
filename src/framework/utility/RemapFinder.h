#pragma once
// A tuning aid: evaluates every RemapType variant of one remap at once and keeps the 24 results
// side by side, so the variant a curve needs can be picked by eye. Plain copyable data.

namespace framework {

class RemapFinder {
  public:
    // The last result of each variant: fk holds RemapType::fk.
    float f1 = 0.0f, f2 = 0.0f, f3 = 0.0f, f4 = 0.0f, f5 = 0.0f, f6 = 0.0f;
    float f7 = 0.0f, f8 = 0.0f, f9 = 0.0f, f10 = 0.0f, f11 = 0.0f, f12 = 0.0f;
    float f13 = 0.0f, f14 = 0.0f, f15 = 0.0f, f16 = 0.0f, f17 = 0.0f, f18 = 0.0f;
    float f19 = 0.0f, f20 = 0.0f, f21 = 0.0f, f22 = 0.0f, f23 = 0.0f, f24 = 0.0f;
    // When set, every Remap also writes the 24 results to the debug log.
    bool Log = false;

    // Stores every variant's result of this remap in its field; with Log set, then logs one debug
    // line of the 24 results' number texts, f1 first, run together with nothing between them.
    void Remap(float value, float min1, float max1, float min2, float max2);
};

}  // namespace framework
