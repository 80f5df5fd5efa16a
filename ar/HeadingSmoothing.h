#pragma once

namespace ar {

// The heading that positions the overlay in the next display frame, from the
// one it had (`current`) and the compass heading (`heading`), in degrees.
// `factor` is the weight of the new heading: 1 takes it as it is. Smoothing
// runs only while the two lie at most 50 degrees apart, compared without
// wrapping at 360: a larger jump, a turn across north or a NaN difference
// takes the compass heading at once. The factor is not clamped.
double smoothHeading(double current, double heading, double factor);

}  // namespace ar
