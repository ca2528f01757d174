#pragma once
// The disk's faults for tests have one home: support/DiskFaults.h. This name stays for tests written against it.

#include "support/DiskFaults.h"
