// The program's version text, as the logs and traces print it.
#pragma once

inline constexpr char OrvexVersionText[] = "2.0.0.49";
