#pragma once

#include <QByteArray>

// The property file of the worked example: one page, stop 1000, move 100,
// a 200 x 100 rectangle at (0, 0) and the same rectangle 100 pixels to the
// right, on an 800 x 550 stage. The phase writer must write it byte for
// byte; the preview reads it.
inline const QByteArray kWorkedExamplePhases =
    "lp.images.count=1\r\n"
    "lp.images.0.URL=images/phases/p1.jpg\r\n"
    "lp.phases.0.image=0\r\nlp.phases.0.poly.cord=0,0,200,0,200,100,0,100,0,0\r\n"
    "lp.phases.0.time=1000\r\nlp.phases.0.cord=-300,-225\r\n"
    "lp.phases.1.image=0\r\nlp.phases.1.poly.cord=0,0,200,0,200,100,0,100,0,0\r\n"
    "lp.phases.1.time=50\r\nlp.phases.1.cord=-300,-225\r\n"
    "lp.phases.2.image=0\r\nlp.phases.2.poly.cord=50,0,250,0,250,100,50,100,50,0\r\n"
    "lp.phases.2.time=50\r\nlp.phases.2.cord=-250,-225\r\n"
    "lp.phases.3.image=0\r\nlp.phases.3.poly.cord=100,0,300,0,300,100,100,100,100,0\r\n"
    "lp.phases.3.time=1000\r\nlp.phases.3.cord=-200,-225\r\n"
    "lp.phases.count=4\r\n";
