/*
 * Counts frames against a steady clock for a rate per elapsed second and a mean after warm-up.
 */
#include "app/FpsMeter.h"

namespace gw {

bool FpsMeter::FrameDone() {
    last_ = Clock::now();
    // The end of the last warm-up frame starts the measured span: with a warm-up of 60, frame 61
    // is the first counted.
    if (++frames_ == warmUp_) measureStart_ = last_;
    else if (frames_ > warmUp_) ++measured_;
    ++framesThisSecond_;
    double elapsed = std::chrono::duration<double>(last_ - secondStart_).count();
    if (elapsed < 1) return false;
    // Divides by the real span, which overshoots a second: 61 frames in 1.02 s give 59.8.
    lastSecond_ = framesThisSecond_ / elapsed;
    framesThisSecond_ = 0;
    secondStart_ = last_;
    return true;
}

double FpsMeter::mean() const {
    double seconds = std::chrono::duration<double>(last_ - measureStart_).count();
    return measured_ > 0 && seconds > 0 ? static_cast<double>(measured_) / seconds : 0;
}

} // namespace gw
