// The compiled directives of every point.
#pragma once

void clearDirectives();
