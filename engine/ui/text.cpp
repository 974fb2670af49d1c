#include "engine/ui/text.h"
