#pragma once
#include "app/TMainForm.h"
