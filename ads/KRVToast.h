#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// A toast's own behaviour (on the root of the toast template): it waits for the toasts
/// before it to go, sizes its background to its text, fades in, stays readable for
/// holdSeconds, fades out and removes itself. It counts unscaled time, so a paused game
/// (an ad holding the time scale at 0) still sees its toasts come and go. Toasts let
/// touches through.
class KRVToast : public Component {
    GW_COMPONENT(KRVToast)
public:
    float holdSeconds = 2.5f;  ///< seconds fully shown
    float fadeSeconds = 0.35f; ///< seconds of each fade
    float maxWidth = 1500;     ///< canvas units the text may take before it wraps
    float padding = 36;        ///< canvas units around the text

    void OnStart() override;
    /// 0 while it waits its turn, then its fade.
    float alpha() const { return alpha_; }
    bool showing() const { return showing_; }

private:
    Routine Run();
    bool EarlierToastAlive() const;
    void FitToText();
    void SetAlpha(float a);
    float alpha_ = 0;
    bool showing_ = false;
};

} // namespace gw
