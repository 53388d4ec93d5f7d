#pragma once

#include <string>

namespace kampf {

// Numbers for people in the German form.

// `value` with `digits` decimals, a comma before them and a full stop between each three
// whole digits ("1.234,5"); "unendlich" for an infinite value; a value that rounds to zero
// shows without a minus sign.
std::string germanNumber(double value, int digits);

// A share from 0 to 1 as a percentage with `digits` decimals: "42,1 %". Only a share that is
// exactly 0 or 1 reads as "0,0 %" or "100,0 %"; one that merely rounds there reads
// "< 0,1 %" or "> 99,9 %". Shares within 1e-12 of 0 or 1 count as exact: the odds carry
// rounding noise of that size (a certain outcome comes out as 0.9999999999999997).
std::string germanPercent(double share, int digits);

} // namespace kampf
