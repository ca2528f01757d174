#pragma once
// The layout designer's opening time on layouts far beyond what a wall holds (100,000 photo boxes; a text box
// of 1 MB), beside a plain JSON parse of the same layout's file and the model's read of it, in the same run.

namespace corvane::bench {

/// Runs `passes` openings of each layout and prints the medians; false when a run failed.
bool benchOpening(int passes);

}  // namespace corvane::bench
