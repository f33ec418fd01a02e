// Test and modification: walking through the points and editing them.
#pragma once

void testAndModify();
