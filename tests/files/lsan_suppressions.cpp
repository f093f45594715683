#include "support/lsan_fontconfig.h"
