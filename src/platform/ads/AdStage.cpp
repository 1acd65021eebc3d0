/*
 * Keeps the one full-screen advert and the two views on screen; a close tap is only noted as a
 * flag, for the networks to act on.
 */
#include "platform/ads/AdStage.h"

namespace platform::ads {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Banner: return "Banner";
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::MREC: return "MREC";
    }
    // Reached only by a value outside the enum.
    return "Interstitial";
}

AdStage& AdStage::instance() {
    static AdStage stage;
    return stage;
}

const FullscreenAd* AdStage::showing() const { return showing_ ? &ad_ : nullptr; }
const AdView& AdStage::banner() const { return banner_; }
const AdView& AdStage::mrec() const { return mrec_; }

void AdStage::requestClose() {
    if (showing_ && ad_.closeable()) closeRequested_ = true;
}

void AdStage::begin(const FullscreenAd& ad) {
    ad_ = ad;
    showing_ = true;
    // A request left over from the previous advert must not count against this one.
    closeRequested_ = false;
}

FullscreenAd* AdStage::current() { return showing_ ? &ad_ : nullptr; }

void AdStage::end() {
    showing_ = false;
    closeRequested_ = false;
}

AdView& AdStage::bannerView() { return banner_; }
AdView& AdStage::mrecView() { return mrec_; }
bool AdStage::closeRequested() const { return closeRequested_; }
void AdStage::clearCloseRequest() { closeRequested_ = false; }

// Assigns in place, so references from instance(), bannerView() and mrecView() stay valid.
void AdStage::reset() { *this = AdStage{}; }

}  // namespace platform::ads
