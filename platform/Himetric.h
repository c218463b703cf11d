// The length unit of MM_HIMETRIC and of every canvas length, a hundredth of a millimetre, against the
// units that resolutions come in. Every conversion between dots per inch (or per centimetre) and canvas
// lengths uses these; the preview's page scaling is one more.
#pragma once

constexpr int HimetricPerInch = 2540;       // hundredths of a millimetre in an inch (25.4 mm)
constexpr int HimetricPerCentimetre = 1000; // hundredths of a millimetre in a centimetre
