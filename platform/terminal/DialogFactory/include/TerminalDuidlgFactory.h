#pragma once

#include <windows.h>

#include "IDuidlgFactory.h"
