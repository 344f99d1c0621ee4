#include "link/report.h"
