#pragma once

#include <string>
#include <string_view>
#include <vector>

// The number lists of a save file: each value written "%d" or "%f" and followed by one blank,
// read back piece by piece. Independent of the process locale.
namespace save_numbers {

std::string JoinInts(const std::vector<int>& values);
std::string JoinFloats(const std::vector<float>& values);
// "%f".
std::string FormatFixed(double value);

// Appends one value per blank-separated piece: its leading number as number_text reads it, 0
// for a piece that has none. False when any piece had none.
bool SplitInts(std::string_view text, std::vector<int>& values);
// The same with floats as number_text reads them; a piece without a usable one gives 0.
bool SplitFloats(std::string_view text, std::vector<float>& values);

// Reads up to capacity numbers one after another as number_text reads them, stopping at the
// first place that holds none. The count read.
int ScanInts(std::string_view text, int* values, int capacity);

} // namespace save_numbers
