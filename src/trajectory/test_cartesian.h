// Adding and modifying a point of test and modification by Cartesian entry.
//
// Hand-over with test and modification (which calls these when the entry
// mode chosen was Cartesian, i.e. program.cartesianTeaching is true after
// chooseEntryMode):
//
//   On entry   the point to work on is trajectory.currentPoint (>= 1) and the
//              arm stands where the store says:
//              - cartesianAddPoint: insertAfterCurrent has just made the point
//                as a copy of the one before it, where the arm stands;
//              - cartesianModifyPoint: the arm stands at the current point.
//              Screen: anything; both clear the work area and message area
//              and draw the Cartesian panel themselves.
//   On return  lastKey's code is Esc; currentPoint and pointCount are as on
//              entry; the arm stands at the current point's position (the
//              last reached target, or where it was when none was reached);
//              modifyCurrentPoint is as on entry; moveOrigin is scratch.
//              The work area holds the Cartesian panel and the message area
//              bar 5: the caller sets lastKey's code to 0 and redraws its screen.
//
// Each reached target moves the arm with one moveAllAxes and rewrites the
// point's position, x, y and z (pause and speed are left alone, except by
// the F1/F2 fields of modify). A target out of reach changes nothing.
#pragma once

// Types targets for the new point until Esc at key bar 5 (F1 there types
// again). Esc in the entry itself starts the entry of the same point again.
void cartesianAddPoint();
// Key bar 13: F1 pause, F2 speed, F3 types targets for the point, each
// entry followed by key bar 5 even when it was abandoned with Esc (F1 there
// types again, Esc ends the whole modification), Esc ends.
void cartesianModifyPoint();
