// ClassicLocaleScope lives in the platform layer (platform/ClassicLocale.h), whose dumps need it too; this
// header keeps core's callers' include.
#pragma once

#include "platform/ClassicLocale.h"
