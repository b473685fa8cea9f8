#include "GlibcRandom.h"
