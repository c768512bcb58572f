/*
 * Defines the one shared settings object, starting with the header's defaults.
 */
#include "shell/settings.h"

Settings settings;
