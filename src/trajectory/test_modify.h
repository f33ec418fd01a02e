// Test and modification: walking the arm through the points and editing them.
//
// Keys of the mode (key bar 6 shows F1-F4 and Esc; F5-F7 act as well):
//   F1 previous point, F2 next point (the arm moves there), F3 loop point,
//   F4 global speed (shifts every point's speed by the change), F5 delete the
//   current point (after a confirmation; the arm goes to the point before),
//   F6 insert a point after the current one (refused with alert 1 when point
//   1000 exists) and enter it, F7 modify the current point, Esc end (also Esc
//   typed in the F3 or F4 question). The inserted point is a copy of the
//   current one with pause 0; a copy of point 0, whose speed is 0, gets
//   speedFactor instead, as a newly taught point does. The mode ends with the arm moved back to
//   point 0, currentPoint 0 and lastKey Esc.
//
// F6 and F7 ask the entry mode (chooseEntryMode). By jogging, manual control
// runs under key bar 12 until Esc; F3 ("Mémorisation") only keeps the point
// and jogging goes on. In Cartesian coordinates (program.cartesianTeaching
// true after chooseEntryMode) the point is handed over to test_cartesian.h:
//   - cartesianAddPoint() is called right after insertAfterCurrent and
//     chooseEntryMode: currentPoint is the new point (>= 1), a copy of the
//     one before it, where the arm stands; the screen is not yet cleared.
//   - cartesianModifyPoint() is called after chooseEntryMode on a current
//     point >= 1, where the arm stands.
//   Both return with lastKey Esc, currentPoint and pointCount unchanged and
//   the arm at the current point's position; this mode then sets lastKey's
//   code to 0 and redraws the whole test screen itself.
#pragma once

void testAndModify();
// "Point N° ... Point de rebouclage : ... Vitesse : " on row 4, a rule on row 5.
void drawTestHeader();
// Current point, last point, loop point and global speed in reverse video.
void showTestStatus();
// "Axe 1" to "Axe 6" with the six step counts of the current point.
void showAllAxes();
