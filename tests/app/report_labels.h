#pragma once

#include <array>

namespace kampf::test {

// The event panel's value labels in the order of the round report's numbers, as the window's
// layout names them: block by block, each column with fighter 1 above fighter 2.
inline constexpr std::array<const char*, 26> kReportLabels{
    "Label22", "Label23", "Label25", "Label26", "Label28", "Label29", "Label47",
    "Label48", "Label49", "Label50", "Label51", "Label52", "Label58", "Label59",
    "Label60", "Label61", "Label62", "Label63", "Label71", "Label72", "Label73",
    "Label74", "Label75", "Label76", "Label77", "Label78"};

} // namespace kampf::test
